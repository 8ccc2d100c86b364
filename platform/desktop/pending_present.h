#pragma once

#include <mutex>
#include <utility>

#include "platform/desktop/window.h"
#include "platform/raster/bitmap.h"
#include "platform/raster/geometry.h"

namespace vesk::desktop {

// What a window has painted and the display has not yet been given: one rectangle, the union of
// every present since the last flush. However often the owner paints while the display lags,
// this is all there is: one pending present per window and one flush to schedule. The pixels
// stay in the window's screen; the flush reads them from there.
class PendingPresent {
 public:
  // The painting thread, once it has let the screen go: adds `rect` (cut to the screen when
  // flushed). True when no flush is on its way, so the caller must schedule one.
  bool add(const raster::Rect& rect);

  // The display thread: hands the pending rectangle and the window's screen (pixels at their
  // client coordinates) to `apply`, and leaves nothing pending. When a paint is writing the
  // screen, nothing happens: the rectangle stays, and that paint's add schedules the next flush.
  // `apply` runs while the screen is locked: it must only copy pixels.
  template <class Apply>
  void flush(const Window& window, Apply&& apply) {
    std::lock_guard lock(mutex_);
    scheduled_ = false;
    if (rect_.empty()) return;
    const std::unique_lock screen = window.try_lock_screen();
    if (!screen.owns_lock()) return;
    const raster::Rect rect = std::exchange(rect_, {}).intersected(window.screen().bounds());
    if (!rect.empty()) apply(rect, window.screen());
  }

 private:
  std::mutex mutex_;
  raster::Rect rect_;
  bool scheduled_ = false;
};

}  // namespace vesk::desktop
