#include "platform/raster/ellipse.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/raster/span.h"

namespace vesk::raster {
namespace {

using U128 = UInt128;

// floor(sqrt(n)) for n below 2^64, from the double estimate corrected exactly.
std::int64_t isqrt(U128 n) {
  auto s = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)));
  while (U128{s} * s > n) --s;
  while (U128{s + 1} * (s + 1) <= n) ++s;
  return static_cast<std::int64_t>(s);
}

// The half-widths of rows first..last (offsets from the centre, 0 <= first), computed once for
// a drawing that asks for each several times.
class Widths {
 public:
  Widths(const EllipseShape& shape, std::int64_t first, std::int64_t last) : first_(first) {
    widths_.reserve(static_cast<std::size_t>(last - first + 1));
    std::int64_t w = shape.half_width(first);
    widths_.push_back(w);
    for (std::int64_t k = first + 1; k <= last; ++k) {
      w = shape.next_half_width(k, w);
      widths_.push_back(w);
    }
  }
  std::int64_t operator[](std::int64_t k) const {
    return widths_[static_cast<std::size_t>(k - first_)];
  }

 private:
  std::int64_t first_;
  std::vector<std::int64_t> widths_;
};

// The rows of the ellipse that `drawable` shows, and the range of row offsets they take.
struct VisibleRows {
  std::int64_t top = 0;
  std::int64_t bottom = -1;
  std::int64_t k_min = 0;
  std::int64_t k_max = -1;
};
VisibleRows visible_rows(const Rect& drawable, Point64 centre, std::int64_t ry) {
  VisibleRows v;
  v.top = std::max<std::int64_t>(drawable.top, centre.y - ry);
  v.bottom = std::min<std::int64_t>(drawable.bottom - 1, centre.y + ry);
  if (v.top > v.bottom) return v;
  const std::int64_t a = v.top - centre.y;
  const std::int64_t b = v.bottom - centre.y;
  v.k_min = (a <= 0 && b >= 0) ? 0 : std::min(std::abs(a), std::abs(b));
  v.k_max = std::max(std::abs(a), std::abs(b));
  return v;
}

}  // namespace

EllipseShape::EllipseShape(std::int64_t rx, std::int64_t ry)
    : rx_(rx), ry_(ry), rx2_(U128(rx) * U128(rx)), ry2_(U128(ry) * U128(ry)) {
  assert(rx >= 0 && ry >= 0);
}

namespace {

// The same as EllipseShape::half_width in 64-bit arithmetic, for radii below 2^15, where every
// product stays below 2^62. Square roots in doubles give the estimates and exact integer tests
// correct them, so no division is needed on the usual path.
std::int64_t small_half_width(std::uint64_t rx2, std::uint64_t ry2, std::uint64_t k) {
  const std::uint64_t steep_room = 4 * rx2 * (ry2 - k * k);
  if (steep_room > 0) {
    // ry^2 (2x - 1)^2 < steep_room
    const auto passes = [&](std::uint64_t x) {
      return ry2 * (2 * x - 1) * (2 * x - 1) < steep_room;
    };
    auto x = static_cast<std::uint64_t>(
        (std::sqrt(static_cast<double>(steep_room) / static_cast<double>(ry2)) + 1) / 2);
    while (x > 0 && !passes(x)) --x;
    while (passes(x + 1)) ++x;
    if (ry2 * x > rx2 * k) return static_cast<std::int64_t>(x);  // in the steep part
  }
  const std::uint64_t odd = k == 0 ? 1 : 2 * k - 1;
  const std::uint64_t flat_room = 4 * rx2 * ry2 - rx2 * odd * odd;
  // 4 ry^2 x^2 < flat_room
  const auto passes = [&](std::uint64_t x) { return 4 * ry2 * x * x < flat_room; };
  auto x = static_cast<std::uint64_t>(
      std::sqrt(static_cast<double>(flat_room) / static_cast<double>(4 * ry2)));
  while (x > 0 && !passes(x)) --x;
  while (passes(x + 1)) ++x;
  if (ry2 * x <= rx2 * k) return static_cast<std::int64_t>(x);
  return static_cast<std::int64_t>(rx2 * k / ry2);  // the flat part ends first
}

constexpr std::int64_t kSmallRadius = 1 << 15;

}  // namespace

// Every product stays below 2^127 for radii up to INT_MAX.
std::int64_t EllipseShape::half_width(std::int64_t k) const {
  if (k < 0) k = -k;
  if (k > ry_) return -1;
  if (rx_ == 0) return 0;
  if (ry_ == 0) return rx_;
  if (rx_ < kSmallRadius && ry_ < kSmallRadius) {
    return small_half_width(static_cast<std::uint64_t>(rx2_), static_cast<std::uint64_t>(ry2_),
                            static_cast<std::uint64_t>(k));
  }
  const U128 uk = U128(k);
  // Flat part: 0 <= x <= flat_end. Steep part beyond it.
  const auto flat_end = static_cast<std::int64_t>(rx2_ * uk / ry2_);
  // Steep: ry^2 (2x - 1)^2 < 4 rx^2 (ry^2 - k^2).
  const U128 steep_room = 4 * rx2_ * (ry2_ - uk * uk);
  if (steep_room > 0) {
    const std::int64_t steep_max = (isqrt((steep_room - 1) / ry2_) + 1) / 2;
    if (steep_max > flat_end) return steep_max;
  }
  // Flat: 4 ry^2 x^2 < 4 rx^2 ry^2 - rx^2 (2k - 1)^2, which is positive for k <= ry.
  const U128 twice_k_less = k == 0 ? 1 : 2 * uk - 1;  // |2k - 1|
  const U128 flat_room = 4 * rx2_ * ry2_ - rx2_ * twice_k_less * twice_k_less;
  const std::int64_t flat_max = isqrt((flat_room - 1) / (4 * ry2_));
  return std::min(flat_max, flat_end);
}

std::int64_t EllipseShape::next_half_width(std::int64_t k, std::int64_t previous) const {
  if (k > ry_ || rx_ == 0 || ry_ == 0 || rx_ >= kSmallRadius || ry_ >= kSmallRadius)
    return half_width(k);
  const auto rx2 = static_cast<std::uint64_t>(rx2_);
  const auto ry2 = static_cast<std::uint64_t>(ry2_);
  const auto uk = static_cast<std::uint64_t>(k);
  const std::uint64_t limit = 4 * rx2 * ry2;
  // The rule for one pixel: the midpoint toward the centre lies inside.
  const auto passes = [&](std::uint64_t x) {
    if (ry2 * x <= rx2 * uk) return 4 * ry2 * x * x + rx2 * (2 * uk - 1) * (2 * uk - 1) < limit;
    return ry2 * (2 * x - 1) * (2 * x - 1) + 4 * rx2 * uk * uk < limit;
  };
  auto x = static_cast<std::uint64_t>(previous);
  while (x > 0 && !passes(x)) --x;
  return static_cast<std::int64_t>(x);
}

bool EllipseShape::contains(std::int64_t x, std::int64_t y) const {
  return (x < 0 ? -x : x) <= half_width(y);
}

EllipseShape::Band EllipseShape::outline_band(std::int64_t k) const {
  if (k < 0) k = -k;
  const std::int64_t outer = half_width(k);
  if (outer < 0) return {};
  // Pixels past the next row's width have their outer vertical neighbour outside; the last
  // pixel of the row has its horizontal one outside.
  return {std::min(half_width(k + 1) + 1, outer), outer};
}

bool EllipseShape::on_outline(std::int64_t x, std::int64_t y) const {
  const Band band = outline_band(y);
  const std::int64_t ax = x < 0 ? -x : x;
  return band.inner <= ax && ax <= band.outer;
}

namespace {

// The rows of an ellipse's outline: for each visible row, the outline runs (and, when asked
// for, the enclosed run between them) cut to `drawable`.
template <class Inside>
void outline_rows(Bitmap& bitmap, const Rect& drawable, Point64 centre, const EllipseShape& shape,
                  Pixel color, Inside inside) {
  const VisibleRows rows = visible_rows(drawable, centre, shape.ry());
  if (rows.top > rows.bottom) return;
  const Widths widths(shape, rows.k_min, rows.k_max + 1);
  for (std::int64_t y = rows.top; y <= rows.bottom; ++y) {
    const std::int64_t k = std::abs(y - centre.y);
    const std::int64_t outer = widths[k];
    const std::int64_t inner = std::min(widths[k + 1] + 1, outer);
    Pixel* row = bitmap.scanline(static_cast<int>(y));
    const auto run = [&](std::int64_t x0, std::int64_t x1) {
      x0 = std::max<std::int64_t>(x0, drawable.left);
      x1 = std::min<std::int64_t>(x1, drawable.right - 1);
      if (x1 - x0 >= 16) {
        fill_span(row + x0, static_cast<std::size_t>(x1 - x0 + 1), color);
      } else {
        for (std::int64_t x = x0; x <= x1; ++x) row[x] = color;  // short: no call
      }
    };
    if (inner == 0) {  // the two halves meet: one run, each pixel once
      run(centre.x - outer, centre.x + outer);
    } else {
      run(centre.x - outer, centre.x - inner);
      run(centre.x + inner, centre.x + outer);
      inside(static_cast<int>(y), std::max<std::int64_t>(centre.x - inner + 1, drawable.left),
             std::min<std::int64_t>(centre.x + inner - 1, drawable.right - 1));
    }
  }
}

}  // namespace

void draw_ellipse_outline(Bitmap& bitmap, const Rect& drawable, Point64 centre,
                          const EllipseShape& shape, Pixel color) {
  outline_rows(bitmap, drawable, centre, shape, color, [](int, std::int64_t, std::int64_t) {});
}

void fill_and_outline_ellipse(Bitmap& bitmap, const Rect& drawable, Point64 centre,
                              const EllipseShape& shape, const SpanPainter& painter, Pixel color) {
  outline_rows(bitmap, drawable, centre, shape, color,
               [&](int y, std::int64_t x0, std::int64_t x1) { painter.paint(bitmap, y, x0, x1); });
}

}  // namespace vesk::raster
