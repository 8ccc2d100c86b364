/*
 * Copies pixel blocks out of a bitmap into colour bytes and combines such blocks back into one.
 * Reading clips to the bitmap and zeroes the rest of the output; writing clips to the drawable
 * rectangle and leaves pixels beyond it alone. A whole-block write is a partial write whose part
 * is the full block, so both share one clipping path.
 */
#include "platform/raster/image_block.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vesk::raster {
namespace {

// Goes through memcpy because the output may be unaligned.
void store(unsigned char* at, ColorRef c) {
  std::memcpy(at, &c, sizeof c);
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
  // With top as the lower bound, a block wholly off the bitmap gives an empty range, not a
  // negative one. For at.y = -3, height 10 and a bitmap 5 high, rows 3 to 7 come from scanlines 0
  // to 4.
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
  write_block_part(bitmap, drawable, at, in, width, {0, 0, width, height}, op);
}

void write_block_part(Bitmap& bitmap, const Rect& drawable, Point64 at, const unsigned char* in,
                      std::int64_t block_width, const Rect64& part, BlockOp op) {
  constexpr std::int64_t kSize = sizeof(ColorRef);
  const Rect64 target =
      Rect64{at.x, at.y, at.x + (part.right - part.left), at.y + (part.bottom - part.top)}
          .intersected(widen(drawable));
  // Must precede the cast below, where a negative width would become a huge count.
  if (target.empty()) return;
  const auto count = static_cast<std::size_t>(target.right - target.left);
  // The operation is chosen once here, so the row loop runs with it as a compile-time constant.
  with_block_op(op, [&](auto kind) {
    for (std::int64_t y = target.top; y < target.bottom; ++y) {
      // Clipping on the left or top skips source pixels too: with at.x = -2, part.left = 4 and
      // target.left = 0, reading starts at block column 6.
      const unsigned char* src =
          in + ((y - at.y + part.top) * block_width + (target.left - at.x + part.left)) * kSize;
      combine_row<kind()>(bitmap.scanline(static_cast<int>(y)) + target.left, src, count);
    }
  });
}

}  // namespace vesk::raster
