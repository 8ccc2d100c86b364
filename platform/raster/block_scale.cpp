// Blocks of pixels drawn scaled to any size: nearest neighbour, or smooth (bilinear).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/raster/image_block.h"

namespace vesk::raster {
namespace {

// Where target pixel i of `count` falls in a part `size` pixels long, in 256ths of a pixel
// from the part's first pixel centre: (i + 1/2) * size / count - 1/2. 128-bit: a target may be
// billions of pixels long.
std::int64_t sample_position(std::int64_t i, std::int64_t size, std::int64_t count) {
  const Int128 numerator = (Int128{2} * i + 1) * size - count;
  return static_cast<std::int64_t>(floor_div(numerator * 256, Int128{2} * count));
}

// The part's pixel under the centre of target pixel i: (i + 1/2) * size / count, rounded down.
std::int64_t nearest(std::int64_t i, std::int64_t size, std::int64_t count) {
  return static_cast<std::int64_t>((Int128{2} * i + 1) * size / (Int128{2} * count));
}

// The two pixels a smooth sample mixes and the weight of the second, 0 to 255.
struct Taps {
  std::int64_t first = 0;
  std::int64_t second = 0;
  std::uint32_t weight = 0;
};
Taps taps(std::int64_t i, std::int64_t size, std::int64_t count) {
  const std::int64_t at = sample_position(i, size, count);
  if (at <= 0) return {0, 0, 0};
  const std::int64_t first = at >> 8;
  if (first >= size - 1) return {size - 1, size - 1, 0};
  return {first, first + 1, static_cast<std::uint32_t>(at & 0xFF)};
}

// Four block pixels mixed channel by channel (the transparency too) by the weights of the second
// column (wx) and the second row (wy), in 256ths.
std::uint32_t mix4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                   std::uint32_t wx, std::uint32_t wy) {
  const std::uint32_t w00 = (256 - wx) * (256 - wy);
  const std::uint32_t w10 = wx * (256 - wy);
  const std::uint32_t w01 = (256 - wx) * wy;
  const std::uint32_t w11 = wx * wy;
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 24; shift += 8) {
    const std::uint32_t sum = (a >> shift & 0xFF) * w00 + (b >> shift & 0xFF) * w10 +
                              (c >> shift & 0xFF) * w01 + (d >> shift & 0xFF) * w11;
    out |= ((sum + (1u << 15)) >> 16) << shift;
  }
  return out;
}

}  // namespace

void write_block_scaled(Bitmap& bitmap, const Rect& drawable, const Rect64& target,
                        const unsigned char* in, std::int64_t block_width, const Rect64& part,
                        BlockOp op, bool smooth) {
  constexpr std::int64_t kSize = 4;
  const Rect64 visible = target.intersected(widen(drawable));
  const std::int64_t part_width = part.right - part.left;
  const std::int64_t part_height = part.bottom - part.top;
  if (visible.empty() || part_width <= 0 || part_height <= 0) return;
  const std::int64_t target_width = target.right - target.left;
  const std::int64_t target_height = target.bottom - target.top;
  const auto count = static_cast<std::size_t>(visible.right - visible.left);
  const auto row_at = [&](std::int64_t row) {
    return in + ((part.top + row) * block_width + part.left) * kSize;
  };

  if (!smooth) {
    // The source column of each visible column, as a byte offset into a row of the part.
    std::vector<std::size_t> columns(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::int64_t x = visible.left - target.left + static_cast<std::int64_t>(i);
      columns[i] = static_cast<std::size_t>(nearest(x, part_width, target_width) * kSize);
    }
    with_block_op(op, [&](auto kind) {
      for (std::int64_t y = visible.top; y < visible.bottom; ++y) {
        const unsigned char* src = row_at(nearest(y - target.top, part_height, target_height));
        Pixel* dst = bitmap.scanline(static_cast<int>(y)) + visible.left;
        for (std::size_t i = 0; i < count; ++i)
          dst[i] = combine_pixel<kind()>(load_block_pixel(src + columns[i]), dst[i]);
      }
    });
    return;
  }

  std::vector<Taps> columns(count);
  for (std::size_t i = 0; i < count; ++i)
    columns[i] =
        taps(visible.left - target.left + static_cast<std::int64_t>(i), part_width, target_width);
  with_block_op(op, [&](auto kind) {
    for (std::int64_t y = visible.top; y < visible.bottom; ++y) {
      const Taps rows = taps(y - target.top, part_height, target_height);
      const unsigned char* upper = row_at(rows.first);
      const unsigned char* lower = row_at(rows.second);
      Pixel* dst = bitmap.scanline(static_cast<int>(y)) + visible.left;
      for (std::size_t i = 0; i < count; ++i) {
        const Taps& c = columns[i];
        const std::uint32_t v = mix4(
            load_block_pixel(upper + c.first * kSize), load_block_pixel(upper + c.second * kSize),
            load_block_pixel(lower + c.first * kSize), load_block_pixel(lower + c.second * kSize),
            c.weight, rows.weight);
        dst[i] = combine_pixel<kind()>(v, dst[i]);
      }
    }
  });
}

}  // namespace vesk::raster
