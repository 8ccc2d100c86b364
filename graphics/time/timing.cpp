// The program's clock: ticks, sleeps and the frame pacing of wait_frame.
#include "graphics/time/timing.h"

#include <time.h>

#include <cerrno>
#include <chrono>

#include "vesk/graphics.h"

namespace vesk {
namespace {

using Clock = FramePacer::Clock;
static_assert(Clock::is_steady);

// The moment of the library's first use; taken when the library is loaded, so that every
// thread counts from the same moment without racing to set it.
Clock::time_point epoch() {
  static const Clock::time_point start = Clock::now();
  return start;
}
[[maybe_unused]] const Clock::time_point loaded_at = epoch();

// Sleeps until `until` on the monotonic clock, which is the steady clock's: the absolute form
// wakes on time however long the thread waited to run, and a signal does not cut it short.
void sleep_until(Clock::time_point until) {
#ifdef __EMSCRIPTEN__
  // Emscripten's clock_nanosleep takes an absolute time as a length of time: sleep what is left.
  for (auto left = until - Clock::now(); left > Clock::duration::zero();
       left = until - Clock::now()) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    timespec wait{};
    wait.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    wait.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    nanosleep(&wait, nullptr);
  }
#else
  const auto since_zero =
      std::chrono::duration_cast<std::chrono::nanoseconds>(until.time_since_epoch()).count();
  timespec wake{};
  wake.tv_sec = static_cast<time_t>(since_zero / 1'000'000'000);
  wake.tv_nsec = static_cast<long>(since_zero % 1'000'000'000);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
  }
#endif
}

thread_local FramePacer frame_pacer;

}  // namespace

const FramePacer& this_thread_frame_pacer() {
  return frame_pacer;
}

}  // namespace vesk

extern "C" uint32_t get_ticks_ms(void) {
  using namespace std::chrono;
  const auto elapsed = duration_cast<milliseconds>(vesk::Clock::now() - vesk::epoch());
  // Wraps after 2^32 ms (49.7 days), as the event times do.
  return static_cast<uint32_t>(static_cast<uint64_t>(elapsed.count()));
}

extern "C" void delay_ms(int milliseconds) {
  if (milliseconds <= 0) return;
  vesk::sleep_until(vesk::Clock::now() + std::chrono::milliseconds(milliseconds));
}

extern "C" double wait_frame(int frames_per_second) {
  using namespace vesk;
  return frame_pacer.wait(
      frames_per_second, [] { return Clock::now(); },
      [](Clock::time_point until) { sleep_until(until); });
}
