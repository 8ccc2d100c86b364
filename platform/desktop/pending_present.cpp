#include "platform/desktop/pending_present.h"

#include <cstdint>
#include <cstring>

namespace vesk::desktop {

bool PendingPresent::add(const raster::Bitmap& screen, const raster::Rect& rect) {
  const raster::Rect r = rect.intersected(screen.bounds());
  if (r.empty()) return false;
  std::lock_guard lock(mutex_);
  if (pixels_.width() != screen.width() || pixels_.height() != screen.height())
    pixels_ = raster::Bitmap(screen.width(), screen.height());
  const auto row_bytes = static_cast<std::size_t>(r.width()) * sizeof(raster::Pixel);
  for (int y = r.top; y < r.bottom; ++y)
    std::memcpy(pixels_.scanline(y) + r.left, screen.scanline(y) + r.left, row_bytes);
  rect_ = rect_.united(r);
  const bool schedule = !scheduled_;
  scheduled_ = true;
  return schedule;
}

void PendingPresent::release() {
  std::lock_guard lock(mutex_);
  pixels_ = raster::Bitmap();
  rect_ = {};
}

}  // namespace vesk::desktop
