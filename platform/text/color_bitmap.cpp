/*
 * Resizes a premultiplied four-channel bitmap by area averaging, in two passes. The weights for
 * each axis are worked out once, then the rows are shrunk or stretched into a float buffer, and
 * that buffer is combined down the columns into packed pixels. Averaging works directly on the
 * bytes because they are premultiplied: transparent pixels add no colour to their neighbours.
 */
#include "platform/text/color_bitmap.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vesk::text {
namespace {

// The weights of source pixels under each of `out` pixels when `in` pixels are resized to them:
// source pixel i covers [i, i + 1), output pixel o covers [o, o + 1) * in / out.
struct Tap {
  int first = 0;
  std::vector<float> weights;  // of source pixels first, first + 1, ...
};

// Each tap's weights sum to 1, so flat areas keep their value. With in = 5 and out = 2 the step is
// 2.5: pixel 0 gets 0.4, 0.4, 0.2 from source 0 to 2, and pixel 1 gets 0.2, 0.4, 0.4 from source 2
// to 4.
std::vector<Tap> taps(int in, int out) {
  std::vector<Tap> result(static_cast<std::size_t>(out));
  const double step = static_cast<double>(in) / out;
  for (int o = 0; o < out; ++o) {
    const double from = o * step;
    // Capped at `in`, as rounding in the product could pass the last source pixel and leave the
    // weights short of 1.
    const double to = std::min<double>(in, (o + 1) * step);
    Tap& tap = result[static_cast<std::size_t>(o)];
    tap.first = std::min(in - 1, static_cast<int>(std::floor(from)));
    for (int i = tap.first; i < in && i < to; ++i) {
      const double covered = std::min<double>(to, i + 1) - std::max<double>(from, i);
      tap.weights.push_back(static_cast<float>(covered / (to - from)));
    }
  }
  return result;
}

}  // namespace

ColorBitmap scale_color_bitmap(const std::uint8_t* bgra, int pitch, int width, int rows, int left,
                               int top, double scale) {
  ColorBitmap out;
  // Written as !(scale > 0) so that NaN is refused too; the result is then empty.
  if (width <= 0 || rows <= 0 || !(scale > 0)) return out;
  out.left = static_cast<int>(std::lround(left * scale));
  out.top = static_cast<int>(std::lround(top * scale));
  // At least one pixel, so a tiny glyph doesn't vanish and taps() never divides by zero: width 3
  // at scale 0.1 rounds to 0 and becomes 1.
  out.width = std::max(1, static_cast<int>(std::lround(width * scale)));
  out.rows = std::max(1, static_cast<int>(std::lround(rows * scale)));
  const std::vector<Tap> across = taps(width, out.width);
  const std::vector<Tap> down = taps(rows, out.rows);

  // Across first, each source row into out.width pixels of four float channels; then down.
  using Channels = std::array<float, 4>;
  // Kept as floats so that rounding happens once, after both passes.
  std::vector<Channels> wide(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(rows));
  for (int y = 0; y < rows; ++y) {
    // Signed arithmetic, so a negative pitch steps backwards through memory.
    const std::uint8_t* row = bgra + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < out.width; ++x) {
      const Tap& tap = across[static_cast<std::size_t>(x)];
      Channels sum{};
      for (std::size_t k = 0; k < tap.weights.size(); ++k) {
        const std::uint8_t* p = row + 4 * (tap.first + static_cast<int>(k));
        for (int c = 0; c < 4; ++c) sum[c] += tap.weights[k] * p[c];
      }
      wide[static_cast<std::size_t>(y) * out.width + x] = sum;
    }
  }
  out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.rows));
  for (int y = 0; y < out.rows; ++y) {
    const Tap& tap = down[static_cast<std::size_t>(y)];
    for (int x = 0; x < out.width; ++x) {
      Channels sum{};
      for (std::size_t k = 0; k < tap.weights.size(); ++k) {
        const Channels& p =
            wide[static_cast<std::size_t>(tap.first + static_cast<int>(k)) * out.width + x];
        for (int c = 0; c < 4; ++c) sum[c] += tap.weights[k] * p[c];
      }
      const auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
      };
      // Premultiplied, a channel never passes the alpha.
      const std::uint32_t a = byte(sum[3]);
      // The sums keep the source's byte order: 0 is blue, 3 is alpha.
      const std::uint32_t r = std::min(a, byte(sum[2]));
      const std::uint32_t g = std::min(a, byte(sum[1]));
      const std::uint32_t b = std::min(a, byte(sum[0]));
      out.pixels[static_cast<std::size_t>(y) * out.width + x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  return out;
}

}  // namespace vesk::text
