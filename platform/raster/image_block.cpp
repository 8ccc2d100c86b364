#include "platform/raster/image_block.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vesk::raster {
namespace {

void store(unsigned char* at, ColorRef c) {
  std::memcpy(at, &c, sizeof c);
}
ColorRef load(const unsigned char* at) {
  ColorRef c;
  std::memcpy(&c, at, sizeof c);
  return c & 0xFFFFFFu;
}

}  // namespace

void read_block(const Bitmap& bitmap, Point64 at, std::int64_t width, std::int64_t height,
                unsigned char* out) {
  constexpr std::int64_t kSize = sizeof(ColorRef);
  for (std::int64_t row = 0; row < height; ++row) {
    unsigned char* dst = out + row * width * kSize;
    const std::int64_t y = at.y + row;
    if (y < 0 || y >= bitmap.height()) {
      std::memset(dst, 0, static_cast<std::size_t>(width * kSize));
      continue;
    }
    const Pixel* src = bitmap.scanline(static_cast<int>(y));
    for (std::int64_t col = 0; col < width; ++col) {
      const std::int64_t x = at.x + col;
      store(dst + col * kSize,
            (x >= 0 && x < bitmap.width()) ? colorref_from_pixel(src[x] & 0xFFFFFFu) : 0);
    }
  }
}

void write_block(Bitmap& bitmap, const Rect& drawable, Point64 at, std::int64_t width,
                 std::int64_t height, const unsigned char* in, BlockOp op) {
  constexpr std::int64_t kSize = sizeof(ColorRef);
  const Rect64 target =
      Rect64{at.x, at.y, at.x + width, at.y + height}.intersected(widen(drawable));
  if (target.empty()) return;
  for (std::int64_t y = target.top; y < target.bottom; ++y) {
    const unsigned char* src = in + ((y - at.y) * width + (target.left - at.x)) * kSize;
    Pixel* dst = bitmap.scanline(static_cast<int>(y)) + target.left;
    const auto count = static_cast<std::size_t>(target.right - target.left);
    for (std::size_t i = 0; i < count; ++i) {
      const Pixel s = pixel_from_colorref(load(src + i * kSize));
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
