/*
 * Derives a 32-bit millisecond stamp from the steady clock.
 */
#include "graphics/input/ticks.h"

#include <chrono>

namespace vesk {

std::uint32_t ticks_ms() {
  using Clock = std::chrono::steady_clock;
  // Initialised once even when threads race, and before the reading below, so elapsed is never
  // negative.
  static const Clock::time_point start = Clock::now();
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  return static_cast<std::uint32_t>(elapsed.count());
}

}  // namespace vesk
