#include "platform/images/canvas.h"

#include <algorithm>
#include <cstring>

namespace vesk::images {

Canvas::Canvas(ImageSize size, PixelBox part)
    : size_(size),
      part_(part),
      pixels_(static_cast<std::size_t>(part.width()) * static_cast<std::size_t>(part.height()) *
              4) {}

std::uint8_t* Canvas::kept_row(int y) {
  if (!keeps_row(y) || part_.empty()) return nullptr;
  return pixels_.data() + static_cast<std::size_t>(y - part_.top) * part_.width() * 4;
}

void Canvas::put(int y, int x, int step, int count, const std::uint8_t* rgba) {
  std::uint8_t* row = kept_row(y);
  if (row == nullptr || count <= 0) return;
  // The indices i of the pixels with part_.left <= x + i * step < part_.right.
  const std::int64_t first =
      std::max<std::int64_t>(0, (std::int64_t{part_.left} - x + step - 1) / step);
  const std::int64_t end =
      std::min<std::int64_t>(count, (std::int64_t{part_.right} - x + step - 1) / step);
  if (first >= end) return;
  if (step == 1) {
    std::memcpy(row + (x + first - part_.left) * 4, rgba + first * 4,
                static_cast<std::size_t>(end - first) * 4);
    return;
  }
  for (std::int64_t i = first; i < end; ++i)
    std::memcpy(row + (x + i * step - part_.left) * 4, rgba + i * 4, 4);
}

}  // namespace vesk::images
