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
  const auto zero = [](unsigned char* at_byte, std::int64_t bytes) {
    if (bytes > 0) std::memset(at_byte, 0, static_cast<std::size_t>(bytes));
  };
  // The block's rows [top, bottom) and columns [left, right) that lie on the bitmap; the rest
  // is zeroed in whole runs, so an area mostly off the bitmap costs about a memset of it.
  const std::int64_t top = std::clamp<std::int64_t>(-at.y, 0, height);
  const std::int64_t bottom = std::clamp<std::int64_t>(bitmap.height() - at.y, top, height);
  const std::int64_t left = std::clamp<std::int64_t>(-at.x, 0, width);
  const std::int64_t right = std::clamp<std::int64_t>(bitmap.width() - at.x, left, width);
  const std::int64_t row_bytes = width * kSize;
  zero(out, top * row_bytes);
  for (std::int64_t row = top; row < bottom; ++row) {
    unsigned char* dst = out + row * row_bytes;
    zero(dst, left * kSize);
    if (left < right) {
      const Pixel* src = bitmap.scanline(static_cast<int>(at.y + row)) + (at.x + left);
      for (std::int64_t col = left; col < right; ++col)
        store(dst + col * kSize, colorref_from_pixel(src[col - left] & 0xFFFFFFu));
    }
    zero(dst + right * kSize, (width - right) * kSize);
  }
  zero(out + bottom * row_bytes, (height - bottom) * row_bytes);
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
