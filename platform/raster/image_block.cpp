#include "platform/raster/image_block.h"

#include <algorithm>
#include <cstddef>

namespace vesk::raster {

void read_block(const Bitmap& bitmap, Point64 at, std::int64_t width, std::int64_t height,
                ColorRef* out) {
  for (std::int64_t row = 0; row < height; ++row) {
    ColorRef* dst = out + row * width;
    const std::int64_t y = at.y + row;
    if (y < 0 || y >= bitmap.height()) {
      std::fill(dst, dst + width, ColorRef{0});
      continue;
    }
    const Pixel* src = bitmap.scanline(static_cast<int>(y));
    for (std::int64_t col = 0; col < width; ++col) {
      const std::int64_t x = at.x + col;
      dst[col] = (x >= 0 && x < bitmap.width()) ? colorref_from_pixel(src[x] & 0xFFFFFFu) : 0;
    }
  }
}

void write_block(Bitmap& bitmap, const Rect& drawable, Point64 at, std::int64_t width,
                 std::int64_t height, const ColorRef* in, BlockOp op) {
  const Rect64 target =
      Rect64{at.x, at.y, at.x + width, at.y + height}.intersected(widen(drawable));
  if (target.empty()) return;
  for (std::int64_t y = target.top; y < target.bottom; ++y) {
    const ColorRef* src = in + (y - at.y) * width + (target.left - at.x);
    Pixel* dst = bitmap.scanline(static_cast<int>(y)) + target.left;
    const auto count = static_cast<std::size_t>(target.right - target.left);
    for (std::size_t i = 0; i < count; ++i) {
      const Pixel s = pixel_from_colorref(src[i] & 0xFFFFFFu);
      switch (op) {
        case BlockOp::copy:
          dst[i] = s;
          break;
        case BlockOp::exclusive_or:
          dst[i] = (dst[i] ^ s) & 0xFFFFFFu;
          break;
        case BlockOp::inclusive_or:
          dst[i] = (dst[i] | s) & 0xFFFFFFu;
          break;
        case BlockOp::intersect:
          dst[i] = dst[i] & s & 0xFFFFFFu;
          break;
        case BlockOp::inverted_copy:
          dst[i] = ~s & 0xFFFFFFu;
          break;
      }
    }
  }
}

}  // namespace vesk::raster
