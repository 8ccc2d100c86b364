/*
 * Polls on the steady clock, so a change of the system time neither shortens nor stretches a wait.
 */
#include "support/eventually.h"

#include <thread>

namespace vesk::test {

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                std::chrono::milliseconds interval) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    // The condition may have come true since the check above.
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    std::this_thread::sleep_for(interval);
  }
}

}  // namespace vesk::test
