#include "platform/desktop/pending_present.h"

namespace vesk::desktop {

bool PendingPresent::add(const raster::Rect& rect) {
  if (rect.empty()) return false;
  std::lock_guard lock(mutex_);
  rect_ = rect_.united(rect);
  return !std::exchange(scheduled_, true);
}

}  // namespace vesk::desktop
