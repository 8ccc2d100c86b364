#pragma once

#include <mutex>

#include "platform/raster/bitmap.h"
#include "platform/raster/geometry.h"

namespace vesk::desktop {

// What a window has painted and the display has not yet been given: one rectangle (the union of
// every present since the last flush) and its pixels. However often the owner paints while the
// display lags, this is all there is: one pending present per window, at most a client-size
// copy of pixels, and one flush to schedule.
class PendingPresent {
 public:
  // The painting thread: copies `rect` of `screen` in. True when nothing was pending before, so
  // the caller must schedule one flush; false when a flush is on its way already.
  bool add(const raster::Bitmap& screen, const raster::Rect& rect);

  // Consumer: hands the pending rectangle and the bitmap holding its pixels (at their client
  // coordinates) to `apply`, and leaves nothing pending. `apply` runs under a lock that add()
  // holds only to copy pixels, never while it waits for anything else.
  template <class Apply>
  void flush(Apply&& apply) {
    std::lock_guard lock(mutex_);
    const raster::Rect rect = rect_;
    rect_ = {};
    scheduled_ = false;
    if (!rect.empty()) apply(rect, static_cast<const raster::Bitmap&>(pixels_));
  }

  // Drops what is pending and the copy's memory.
  void release();

 private:
  std::mutex mutex_;
  raster::Bitmap pixels_;
  raster::Rect rect_;
  bool scheduled_ = false;
};

}  // namespace vesk::desktop
