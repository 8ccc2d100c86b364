#include "graphics/time/frame_grid.h"

#include <algorithm>

namespace vesk {

namespace {
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
}  // namespace

FrameGrid::Clock::time_point FrameGrid::tick_time(std::int64_t index) const {
  // index / fps whole seconds, then the rest: no product that can overflow.
  const std::int64_t fps = frames_per_second_;
  const std::int64_t nanoseconds =
      index / fps * kNanosecondsPerSecond + index % fps * kNanosecondsPerSecond / fps;
  return start_ + std::chrono::nanoseconds(nanoseconds);
}

FrameGrid::Clock::time_point FrameGrid::next(int frames_per_second, Clock::time_point now) {
  called_at_ = now;
  if (frames_per_second != frames_per_second_) {
    frames_per_second_ = frames_per_second;
    start_ = now;
    tick_ = 0;
    return now;
  }
  std::int64_t index = tick_ + 1;
  if (tick_time(index) < now) {
    // Late: the first tick at or after now, found from the elapsed time (the tick at or before
    // it, exactly as tick_time rounds), then one step on.
    const std::int64_t elapsed =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now - start_).count();
    index = std::max(
        index, elapsed / kNanosecondsPerSecond * frames_per_second +
                   elapsed % kNanosecondsPerSecond * frames_per_second / kNanosecondsPerSecond);
    while (tick_time(index) < now) ++index;
  }
  tick_ = index;
  return tick_time(index);
}

}  // namespace vesk
