#pragma once

#include <chrono>
#include <cstdint>

namespace vesk {

// The steady grid wait_frame paces a loop on: ticks 1/fps s apart from the moment the grid
// started. A call that comes before the next tick waits for it; a late call goes to the first
// tick at or after it, so the grid never drifts and never hurries to catch up. Pure: the caller
// brings the time and does the waiting, so tests can bring a clock of their own.
class FrameGrid {
 public:
  using Clock = std::chrono::steady_clock;

  // Where a call made at `now` with `frames_per_second` (above 0) is to wait until: `now` itself
  // when the grid starts there (the first call, or the rate changed), else the next tick.
  Clock::time_point next(int frames_per_second, Clock::time_point now);

  // The tick the last call of next waited for, counted from the grid's start (0), and when
  // that call came.
  std::int64_t tick() const { return tick_; }
  Clock::time_point called_at() const { return called_at_; }
  Clock::time_point start() const { return start_; }
  // When tick `index` falls. Exact in nanoseconds for any index, so that no error accumulates.
  Clock::time_point tick_time(std::int64_t index) const;

 private:
  int frames_per_second_ = 0;  // 0: no grid yet
  Clock::time_point start_{};
  Clock::time_point called_at_{};
  std::int64_t tick_ = 0;
};

// wait_frame for one thread, on the clock and the sleep it is given: `now()` reads the clock,
// `sleep_until(t)` returns at t or later.
class FramePacer {
 public:
  using Clock = FrameGrid::Clock;

  // Waits for the grid's next tick; the seconds since the previous return (0 the first time).
  template <class Now, class SleepUntil>
  double wait(int frames_per_second, Now now, SleepUntil sleep_until) {
    if (frames_per_second <= 0) return 0;
    sleep_until(grid_.next(frames_per_second, now()));
    const Clock::time_point returned = now();
    const double seconds =
        started_ ? std::chrono::duration<double>(returned - last_return_).count() : 0.0;
    started_ = true;
    last_return_ = returned;
    return seconds;
  }

  const FrameGrid& grid() const { return grid_; }

 private:
  FrameGrid grid_;
  bool started_ = false;
  Clock::time_point last_return_{};
};

}  // namespace vesk
