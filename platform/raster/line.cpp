#include "platform/raster/line.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdlib>

#include "platform/raster/page.h"
#include "platform/raster/span.h"

namespace vesk::raster {

LineRaster::LineRaster(Point64 a, Point64 b) {
  const std::int64_t dx = b.x - a.x;
  const std::int64_t dy = b.y - a.y;
  x_major_ = std::abs(dx) >= std::abs(dy);
  const std::int64_t major_delta = x_major_ ? dx : dy;
  const std::int64_t minor_delta = x_major_ ? dy : dx;
  major0_ = x_major_ ? a.x : a.y;
  minor0_ = x_major_ ? a.y : a.x;
  major_sign_ = major_delta < 0 ? -1 : 1;
  minor_sign_ = minor_delta < 0 ? -1 : 1;
  length_ = std::abs(major_delta);
  rise_ = std::abs(minor_delta);
  // Halves round toward the smaller coordinate: down in steps when the minor axis grows.
  bias_ = minor_sign_ > 0 ? -1 : 0;
}

// steps(i) = floor((2 i rise + length + bias) / (2 length)): round(i rise / length).
LineRaster::Minor LineRaster::minor_at(std::int64_t i) const {
  if (length_ == 0) return {};
  const Int128 two_length = Int128{2} * length_;
  const Int128 num = Int128{2} * i * rise_ + length_ + bias_;
  const Int128 steps = num / two_length;
  return {static_cast<std::int64_t>(steps), static_cast<std::int64_t>(num - steps * two_length)};
}

// Smallest i with steps(i) >= k, for 1 <= k <= rise.
std::int64_t LineRaster::first_reaching(std::int64_t k) const {
  const Int128 num = Int128{2} * length_ * k - length_ - bias_;
  return static_cast<std::int64_t>(ceil_div(num, Int128{2} * rise_));
}

// Largest i with steps(i) <= k, for 0 <= k < rise.
std::int64_t LineRaster::last_within(std::int64_t k) const {
  const Int128 num = Int128{2} * length_ * (Int128{k} + 1) - length_ - bias_ - 1;
  return static_cast<std::int64_t>(floor_div(num, Int128{2} * rise_));
}

Point64 LineRaster::pixel(std::int64_t i) const {
  const std::int64_t major = major0_ + major_sign_ * i;
  const std::int64_t minor = minor0_ + minor_sign_ * minor_at(i).steps;
  return x_major_ ? Point64{major, minor} : Point64{minor, major};
}

std::optional<LineRaster::Range> LineRaster::visible(const Rect64& box) const {
  if (box.empty()) return std::nullopt;
  const std::int64_t major_min = x_major_ ? box.left : box.top;
  const std::int64_t major_max = (x_major_ ? box.right : box.bottom) - 1;
  const std::int64_t minor_min = x_major_ ? box.top : box.left;
  const std::int64_t minor_max = (x_major_ ? box.bottom : box.right) - 1;

  std::int64_t first = 0;
  std::int64_t last = length_;
  if (major_sign_ > 0) {
    first = std::max(first, major_min - major0_);
    last = std::min(last, major_max - major0_);
  } else {
    first = std::max(first, major0_ - major_max);
    last = std::min(last, major0_ - major_min);
  }
  // The minor box edges as step counts from the start; steps run from 0 to rise.
  const std::int64_t steps_min = minor_sign_ > 0 ? minor_min - minor0_ : minor0_ - minor_max;
  const std::int64_t steps_max = minor_sign_ > 0 ? minor_max - minor0_ : minor0_ - minor_min;
  if (first > last || steps_max < 0 || steps_min > rise_) return std::nullopt;
  if (steps_min > 0) first = std::max(first, first_reaching(steps_min));
  if (steps_max < rise_) last = std::min(last, last_within(steps_max));
  if (first > last) return std::nullopt;
  return Range{first, last};
}

namespace {

// Where the minor steps fall, pixel by pixel: next() gives all ones when the pixel after the
// current one is a minor step further, else 0. Both are branch-free, since a sloped line takes
// its minor steps at irregular pixels, which a branch would often mispredict.

// Exact: the Bresenham remainder, kept in [0, 2 length). Each pixel adds 2 rise and takes
// 2 length off: not negative, the remainder wrapped (a minor step) and stays so; negative,
// 2 length goes back. Masks, not a select, which the compiler may make a branch.
struct RemainderSteps {
  std::int64_t rem;
  std::int64_t two_length;
  std::int64_t step;  // 2 rise - 2 length

  RemainderSteps(std::int64_t start, std::int64_t rise, std::int64_t length)
      : rem(start),
        two_length(std::max<std::int64_t>(2 * length, 1)),
        step(2 * rise - two_length) {}

  std::int64_t next() {
    rem += step;
    const std::int64_t due = ~(rem >> 63);
    rem += two_length & ~due;
    return due;
  }
};

// The same remainder as a 64-bit binary fraction of 2 length, rounded up, whose wrap-around is
// the minor step: a chain of one add. See fraction_steps for when it is exact.
struct FractionSteps {
  std::uint64_t fraction;
  std::uint64_t increment;

  std::int64_t next() {
    const std::uint64_t sum = fraction + increment;
    const std::int64_t due = -static_cast<std::int64_t>(sum < fraction);
    fraction = sum;
    return due;
  }
};

// Below this many pixels the two divisions of the fraction steps cost more than they save.
constexpr std::int64_t kFractionMinPixels = 32;

// Pixel offsets rather than pointers, so that stepping past the last pixel of a range never
// forms a pointer outside the bitmap.
template <class Steps>
struct Walk {
  Pixel* base;
  std::ptrdiff_t offset;
  std::ptrdiff_t major_step;
  std::ptrdiff_t minor_step;
  Steps steps;

  template <bool kPaint>
  void run(std::int64_t count, Pixel color) {
    for (; count > 0; --count) {
      if constexpr (kPaint) base[offset] = color;
      offset += major_step + (minor_step & steps.next());
    }
  }
};

template <class Steps>
void walk_line(Walk<Steps> walk, std::int64_t first, std::int64_t count, Pixel color,
               const DashPattern& dashes) {
  if (dashes.solid()) {
    walk.template run<true>(count, color);
    return;
  }
  DashRuns runs(dashes, first % dashes.period());
  for (std::int64_t left = count; left > 0;) {
    const std::int64_t n = std::min(runs.left(), left);
    if (runs.on()) {
      walk.template run<true>(n, color);
    } else {
      walk.template run<false>(n, color);
    }
    left -= n;
    runs.next();
  }
}

// The fraction steps for `count` pixels from remainder `rem`, when they match the exact ones.
// Rounding the fraction and its increment up to B bits puts the sum at most (k + 1) / 2^B
// above the exact value after k steps, while an exact value short of a whole number is short
// by at least 1 / (2 length): so the two agree while 2 length x count <= 2^B. Lines up to a few
// thousand pixels take B = 32 in the upper half of the word, with 64-bit divisions; longer ones
// B = 64. Only worth its two divisions on longer runs; 45-degree lines (an increment of a whole
// step) keep the remainder.
std::optional<FractionSteps> fraction_steps(std::int64_t rem, std::int64_t rise,
                                            std::int64_t length, std::int64_t count) {
  if (count < kFractionMinPixels || rise >= length) return std::nullopt;
  const auto two_length = static_cast<std::uint64_t>(2 * length);
  const auto pixels = static_cast<std::uint64_t>(count);
  if (two_length <= (std::uint64_t{1} << 32) / pixels) {
    // rem and 2 rise are below 2 length <= 2^32, so neither shift overflows.
    const auto up = [&](std::uint64_t num) {
      return ((num << 32) + two_length - 1) / two_length << 32;
    };
    return FractionSteps{up(static_cast<std::uint64_t>(rem)),
                         up(static_cast<std::uint64_t>(2 * rise))};
  }
  __extension__ typedef unsigned __int128 Unsigned128;
  const Unsigned128 one = Unsigned128{1} << 64;
  if (static_cast<Unsigned128>(two_length) * pixels > one) return std::nullopt;
  const auto up = [&](Unsigned128 num) {
    return static_cast<std::uint64_t>(((num << 64) + two_length - 1) / two_length);
  };
  return FractionSteps{up(static_cast<Unsigned128>(rem)), up(static_cast<Unsigned128>(2 * rise))};
}

}  // namespace

void LineRaster::draw(Bitmap& bitmap, Range range, Pixel color, const DashPattern& dashes) const {
  const std::int64_t count = range.last - range.first + 1;
  const std::ptrdiff_t stride = bitmap.width();
  // The first pixel and its remainder; a line starting on the page needs no division.
  const Minor minor = range.first == 0 ? Minor{0, length_ + bias_} : minor_at(range.first);
  const std::int64_t major = major0_ + major_sign_ * range.first;
  const std::int64_t minor_coord = minor0_ + minor_sign_ * minor.steps;
  const Point64 start = x_major_ ? Point64{major, minor_coord} : Point64{minor_coord, major};
  if (dashes.solid() && rise_ == 0 && x_major_) {
    const std::int64_t left = major_sign_ > 0 ? start.x : start.x - (count - 1);
    fill_span(bitmap.scanline(static_cast<int>(start.y)) + left, static_cast<std::size_t>(count),
              color);
    return;
  }
  const auto offset = static_cast<std::ptrdiff_t>(start.y * stride + start.x);
  const std::ptrdiff_t major_step = x_major_ ? major_sign_ : major_sign_ * stride;
  const std::ptrdiff_t minor_step = x_major_ ? minor_sign_ * stride : minor_sign_;
  if (const auto fraction = fraction_steps(minor.rem, rise_, length_, count)) {
    walk_line(Walk<FractionSteps>{bitmap.data(), offset, major_step, minor_step, *fraction},
              range.first, count, color, dashes);
  } else {
    const RemainderSteps remainder(minor.rem, rise_, length_);
    walk_line(Walk<RemainderSteps>{bitmap.data(), offset, major_step, minor_step, remainder},
              range.first, count, color, dashes);
  }
}

namespace {

// A solid line of up to this many pixels whose end points are both drawable takes two walks
// from its ends; longer ones take the fixed-point steps, whose divisions they amortize.
constexpr std::int64_t kShortLinePixels = 256;

// A short solid line whose end points are both drawable, so that all of it is: the common case
// of programs that draw curves as many short lines, without the clipping arithmetic. A line has
// the same pixels drawn from either end, so it is walked from both at once, each walk over half
// of it (the middle pixel possibly twice): two independent chains of steps, each of which waits
// on the one before.
bool draw_short_inside(Bitmap& bitmap, const Rect& drawable, Point64 a, Point64 b, Pixel color) {
  const Rect64 area = widen(drawable);
  const auto inside = [&](Point64 p) {
    return p.x >= area.left && p.x < area.right && p.y >= area.top && p.y < area.bottom;
  };
  if (!inside(a) || !inside(b)) return false;
  const std::int64_t dx = b.x - a.x;
  const std::int64_t dy = b.y - a.y;
  const std::int64_t abs_dx = std::abs(dx);
  const std::int64_t abs_dy = std::abs(dy);
  // Both below a power of two: one test, where testing the longer would be a branch on which
  // one it is.
  static_assert((kShortLinePixels & (kShortLinePixels - 1)) == 0);
  if ((abs_dx | abs_dy) >= kShortLinePixels) return false;
  const std::int64_t length = std::max(abs_dx, abs_dy);
  const std::int64_t rise = std::min(abs_dx, abs_dy);
  // Which axis is major is as random as the lines a program draws, so it goes into masks rather
  // than branches, as does every choice below: a mispredicted branch costs more than the line.
  const std::ptrdiff_t x_major = -static_cast<std::ptrdiff_t>(abs_dx >= abs_dy);
  const std::int64_t minor_delta = (dy & x_major) | (dx & ~x_major);
  const std::ptrdiff_t stride = bitmap.width();
  const std::ptrdiff_t x_step = (dx >> 63) | 1;
  const std::ptrdiff_t y_step = (stride ^ (dy >> 63)) - (dy >> 63);  // -stride when dy < 0
  const std::ptrdiff_t major_step = (x_step & x_major) | (y_step & ~x_major);
  const std::ptrdiff_t minor_step = (y_step & x_major) | (x_step & ~x_major);
  Pixel* const pixels = bitmap.data();
  auto forward = static_cast<std::ptrdiff_t>(a.y * stride + a.x);
  auto backward = static_cast<std::ptrdiff_t>(b.y * stride + b.x);
  // Same rounding as LineRaster, halves toward the smaller coordinate, in each direction: the
  // remainder starts at length - 1, plus one from the end the minor coordinate falls toward.
  const auto sign_bit = [](std::int64_t v) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(v) >> 63);
  };
  RemainderSteps forward_steps(length - 1 + sign_bit(minor_delta), rise, length);
  RemainderSteps backward_steps(length - 1 + sign_bit(-minor_delta), rise, length);
  for (std::int64_t left = (length + 2) / 2; left > 0; --left) {  // 2 x left >= length + 1
    pixels[forward] = color;
    pixels[backward] = color;
    forward += major_step + (minor_step & forward_steps.next());
    backward -= major_step + (minor_step & backward_steps.next());
  }
  return true;
}

// Any line with any pen. Out of line, so that the short lines of line_to need none of its stack
// or registers.
[[gnu::noinline]] void draw_any_line(Bitmap& bitmap, const Rect& area, Point64 from, Point64 end,
                                     const Pen& pen, Pixel color) {
  if (pen.width <= 1) {  // widths 0 and below draw like 1
    draw_thin_line(bitmap, area, from, end, color, DashPattern(pen.dashes, 1));
  } else {
    draw_wide_line(bitmap, area, from, end, pen.width, color, DashPattern(pen.dashes, pen.width));
  }
}

}  // namespace

void draw_thin_line(Bitmap& bitmap, const Rect& drawable, Point64 a, Point64 b, Pixel color,
                    const DashPattern& dashes) {
  assert(dashes.join_gap() == 1 && bitmap.holds(drawable));
  const LineRaster line(a, b);
  if (const auto range = line.visible(widen(drawable))) line.draw(bitmap, *range, color, dashes);
}

// Here rather than with the other page calls so that the whole path of a line, hot when a
// program draws many short ones, is compiled together.
void Page::line(Point from_logical, Point to) {
  // The line runs between the exact window points, which may lie beyond the int range; only
  // the pixels that fall inside the drawable area are visited.
  const Point64 from = offset(from_logical, origin_);
  const Point64 end = offset(to, origin_);
  const Rect area = drawable();
  if (area.empty()) return;
  const Pixel color = pixel_from_colorref(pen_.color);
  if (thin_solid_pen_ && draw_short_inside(bitmap_, area, from, end, color)) return;
  draw_any_line(bitmap_, area, from, end, pen_, color);
}

}  // namespace vesk::raster
