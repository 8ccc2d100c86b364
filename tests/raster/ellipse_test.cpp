// Circles, ellipses, arcs and pie slices on pages, pixel by pixel.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "platform/raster/ellipse.h"
#include "platform/raster/shapes.h"
#include "support/raster/art.h"
#include "support/raster/pages.h"

namespace vesk::raster {
namespace {

using test::black_page;

using test::ascii_art;
using Offsets = std::set<std::pair<std::int64_t, std::int64_t>>;

constexpr Pixel kWhite = 0xFFFFFF;
// The same dark red as kRed below: a bitmap pixel has red in the high byte, a ColorRef has it in
// the low byte.
constexpr Pixel kRedPixel = 0x800000;
constexpr ColorRef kRed = 0x000080;

// The rule, pixel by pixel: with F(x, y) = ry^2 x^2 + rx^2 y^2 - rx^2 ry^2, the flat part
// (ry^2 x <= rx^2 y) passes when F(x, y - 1/2) < 0, the steep part when F(x - 1/2, y) < 0, in
// exact integers (times 4). A row of the disc runs to the farthest passing pixel.
bool passes(std::int64_t rx, std::int64_t ry, std::int64_t x, std::int64_t y) {
  // The shape is symmetric about both axes, so one quadrant's rule serves all four.
  x = std::abs(x);
  y = std::abs(y);
  // The terms below are fourth powers of the radii; 128 bits keep them exact far beyond the radii
  // used here.
  const Int128 a = Int128{rx} * rx;
  const Int128 b = Int128{ry} * ry;
  // Multiplying by 4 turns the halves into whole numbers. With both radii 2, (1, 2) gives 16 + 36
  // = 52 < 64 and passes, while (2, 2) gives 64 + 36 = 100 and fails, so row 2 ends at x = 1.
  if (b * x <= a * y) return 4 * b * x * x + a * (2 * y - 1) * (2 * y - 1) < 4 * a * b;
  return b * (2 * x - 1) * (2 * x - 1) + 4 * a * y * y < 4 * a * b;
}

// Builds the disc row by row from passes(), then keeps the disc pixels that have a neighbour
// outside it.
Offsets reference_outline(std::int64_t rx, std::int64_t ry) {
  // With a zero radius the right side of the rule is 0 and nothing passes, so this case is handled
  // apart. Radii 3 and 0 give seven pixels in a row, 0 and 0 a single one.
  if (rx == 0 || ry == 0) {  // a line of pixels
    Offsets out;
    for (std::int64_t x = -rx; x <= rx; ++x)
      for (std::int64_t y = -ry; y <= ry; ++y) out.insert({x, y});
    return out;
  }
  std::map<std::int64_t, std::int64_t> width;
  // One row more on each side lets the neighbour test below look past the top and bottom of the
  // disc.
  for (std::int64_t y = -ry - 1; y <= ry + 1; ++y) {
    // -1 marks an empty row, since no |x| is that small.
    width[y] = -1;
    // x ascends, so the last assignment leaves the farthest passing pixel, as the rule asks.
    for (std::int64_t x = 0; x <= rx + 1; ++x)
      if (passes(rx, ry, x, y)) width[y] = x;
  }
  const auto inside = [&](std::int64_t x, std::int64_t y) {
    // The range check comes first because width[y] would insert a 0 for an unknown row, and that
    // would count x = 0 as inside.
    return y >= -ry - 1 && y <= ry + 1 && std::abs(x) <= width[y];
  };
  Offsets out;
  for (std::int64_t y = -ry; y <= ry; ++y) {
    for (std::int64_t x = -rx; x <= rx; ++x) {
      // Only the four side neighbours count. A pixel that touches the outside just at a corner is
      // interior, which keeps the outline thin.
      if (inside(x, y) &&
          !(inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1))) {
        out.insert({x, y});
      }
    }
  }
  return out;
}

// The incremental midpoint circle algorithm, eight octants.
Offsets midpoint_circle(std::int64_t r) {
  Offsets out;
  // d stands for the circle function at the midpoint (x + 1, y - 1/2), which starts at 5/4 - r.
  // Every later change is a whole number, so dropping the quarter never alters the sign test.
  std::int64_t x = 0, y = r, d = 1 - r;
  while (x <= y) {
    // On the axes and the diagonal several mirrored points coincide; the set keeps one of each.
    for (auto [a, b] : {std::pair{x, y}, std::pair{y, x}})
      for (std::int64_t sx : {-1, 1})
        for (std::int64_t sy : {-1, 1}) out.insert({sx * a, sy * b});
    // x, and y when it changes, must move before d is updated, since the formulas use the new
    // values. For r = 2, d goes from -1 to 2 at x = 1, then y drops to 1 and the loop ends.
    ++x;
    if (d < 0) {
      d += 2 * x + 1;
    } else {
      --y;
      d += 2 * (x - y) + 1;
    }
  }
  return out;
}

// Returns offsets from the centre with y growing downwards, as in the reference sets. A shape cut
// by the page edge would lack pixels, so the callers that expect a full outline choose pages that
// hold it.
Offsets set_pixels(const Bitmap& b, Point centre, Pixel color) {
  Offsets out;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.at(x, y) == color) out.insert({x - centre.x, y - centre.y});
  return out;
}

TEST(Ellipse, CirclesAreTheMidpointAlgorithmsPixels) {
  for (int r = 1; r <= 60; ++r) {
    Page page = black_page(130, 130);
    draw_ellipse(page, {64, 64}, r, r);
    EXPECT_EQ(set_pixels(page.bitmap(), {64, 64}, kWhite), midpoint_circle(r)) << "r = " << r;
  }
}

TEST(Ellipse, OutlinesMatchTheRuleByBruteForce) {
  const std::vector<std::pair<int, int>> radii = {
      {0, 0}, {1, 0},  {0, 1},  {1, 1},   {2, 1},   {1, 2},  {3, 2},  {5, 7},  {1, 8},
      {8, 1}, {12, 5}, {5, 12}, {20, 20}, {31, 17}, {40, 3}, {3, 40}, {45, 44}};
  std::vector<std::pair<int, int>> all = radii;
  // The full grid of small radii is added to the chosen pairs. The largest radius, 45 around 49,
  // still fits the page of 100.
  for (int rx = 1; rx <= 24; ++rx)
    for (int ry = 1; ry <= 24; ++ry) all.push_back({rx, ry});
  for (auto [rx, ry] : all) {
    Page page = black_page(100, 100);
    draw_ellipse(page, {49, 49}, rx, ry);
    EXPECT_EQ(set_pixels(page.bitmap(), {49, 49}, kWhite), reference_outline(rx, ry))
        << rx << " x " << ry;
  }
}

TEST(Ellipse, SmallCirclesPixelByPixel) {
  struct Case {
    int r;
    const char* art;
  };
  const Case cases[] = {
      {0, ".....\n.....\n..#..\n.....\n.....\n"},
      {1, ".....\n..#..\n.#.#.\n..#..\n.....\n"},
      {2, ".###.\n#...#\n#...#\n#...#\n.###.\n"},
  };
  for (const Case& c : cases) {
    Page page = black_page(5, 5);
    draw_ellipse(page, {2, 2}, c.r, c.r);
    EXPECT_EQ(ascii_art(page.bitmap(), {0, 0, 5, 5}, kWhite), c.art) << c.r;
  }
}

TEST(Ellipse, FillMeetsTheOutlineWithoutGapOrSpill) {
  for (auto [rx, ry] :
       std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {6, 3}, {3, 6}, {17, 17}, {25, 9}}) {
    Page page(80, 80);
    // Green differs from both the pen and the brush, so a gap between fill and outline or a spill
    // beyond it shows up.
    page.bitmap().fill(0x00FF00);
    page.select_pen(Pen{1, 0xFFFFFF, {}});
    fill_ellipse(page, {40, 40}, rx, ry, Brush::solid(kRed));
    const Offsets outline = reference_outline(rx, ry);
    const EllipseShape shape(rx, ry);
    for (int y = 0; y < 80; ++y) {
      for (int x = 0; x < 80; ++x) {
        const std::int64_t dx = x - 40, dy = y - 40;
        // The outline is tested first because its pixels belong to the disc too, and there the pen
        // must win over the brush.
        const Pixel want = outline.count({dx, dy})  ? kWhite
                           : shape.contains(dx, dy) ? kRedPixel
                                                    : Pixel{0x00FF00};
        ASSERT_EQ(page.bitmap().at(x, y), want) << rx << " x " << ry << " at " << dx << ", " << dy;
      }
    }
  }
}

TEST(Ellipse, PatternsOfTheFillLieOnTheWindowGrid) {
  const std::array<std::uint8_t, 8> rows{0x0F, 0x33, 0x55, 0xAA, 0xCC, 0xF0, 0x81, 0x7E};
  for (Point origin : {Point{0, 0}, Point{3, 5}, Point{-7, 2}}) {
    Page page(64, 64);
    page.set_origin(origin);
    page.set_text_color(kRed);
    page.set_background_color(0x00FFFF);
    page.select_pen(Pen{1, 0xFFFFFF, {}});
    // Subtracting the origin keeps the ellipse at window position (30, 30) in each round, so only
    // the pattern's alignment could change.
    fill_ellipse(page, {30 - origin.x, 30 - origin.y}, 20, 14, Brush::pattern(rows));
    const EllipseShape shape(20, 14);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        // Outline pixels carry the pen's colour and say nothing about the pattern.
        if (!shape.contains(x - 30, y - 30) || shape.on_outline(x - 30, y - 30)) continue;
        // The highest bit is the leftmost pixel: x = 10 is column 2 of its tile and reads bit 5. A
        // 1 bit takes the background colour, a 0 bit the text colour.
        const bool one = (rows[y & 7] >> (7 - (x & 7))) & 1;
        ASSERT_EQ(page.bitmap().at(x, y), one ? Pixel{0xFFFF00} : kRedPixel) << x << ", " << y;
      }
    }
  }
}

// The outline offset nearest to the ideal point, by brute force over the whole outline.
std::pair<std::int64_t, std::int64_t> nearest(const Offsets& outline, int r, int degrees) {
  const double a = degrees * std::numbers::pi / 180;
  // The sine is negated because rows grow downwards while angles run counter-clockwise.
  const double ix = r * std::cos(a), iy = -r * std::sin(a);
  std::pair<std::int64_t, std::int64_t> best{};
  double best_d = 1e300;
  for (auto [x, y] : outline) {
    const double d = (x - ix) * (x - ix) + (y - iy) * (y - iy);
    // The margin keeps rounding noise from deciding between equally near pixels: the first in the
    // set's order stays.
    if (d < best_d - 1e-9) best_d = d, best = {x, y};
  }
  return best;
}

TEST(Arc, RunsCounterClockwiseBetweenTheNearestOutlinePixels) {
  struct Case {
    int r, start, end;
  };
  // Besides plain arcs, these cover the long way round (90 to 0), a sweep across angle 0 (350 to
  // 10), equal angles, one and two full turns, and radius 0.
  const Case cases[] = {{10, 0, 90},  {10, 90, 0},    {25, 30, 150}, {25, 200, 340},
                        {17, 45, 45}, {17, 350, 10},  {40, -90, 90}, {40, 0, 360},
                        {5, 0, 720},  {33, 123, 124}, {1, 0, 180},   {0, 10, 20}};
  for (const Case& c : cases) {
    Page page = black_page(100, 100);
    draw_arc(page, {50, 50}, c.start, c.end, c.r);
    const Offsets got = set_pixels(page.bitmap(), {50, 50}, kWhite);
    const Offsets outline = reference_outline(c.r, c.r);
    const auto first = nearest(outline, c.r, c.start);
    const auto last = nearest(outline, c.r, c.end);
    EXPECT_TRUE(got.count(first)) << c.r << " " << c.start << " " << c.end;
    EXPECT_TRUE(got.count(last)) << c.r << " " << c.start << " " << c.end;
    // Every pixel lies on the circle, at an angle between the two end pixels' angles.
    const auto angle = [](std::pair<std::int64_t, std::int64_t> p) {
      const double a = std::atan2(-static_cast<double>(p.second), static_cast<double>(p.first));
      // Maps atan2's range to 0 up to 2 pi. On the axis left of the centre the negated zero gives
      // -pi, which becomes pi here as it should.
      return a < 0 ? a + 2 * std::numbers::pi : a;
    };
    // A non-zero multiple of 360 is the full circle, whereas equal angles are an empty sweep that
    // draws a single pixel.
    const bool whole = (c.end - c.start) % 360 == 0 && c.end != c.start;
    for (auto p : outline) {
      bool want = whole;
      if (!whole) {
        if (first == last) {
          want = p == first;
        } else {
          const double from = angle(first);
          double span = angle(last) - from;
          // An arc from 350 to 10 has a raw difference of about -340 degrees; one turn more gives
          // the 20 it really spans.
          if (span < 0) span += 2 * std::numbers::pi;
          double at = angle(p) - from;
          if (at < 0) at += 2 * std::numbers::pi;
          want = at <= span + 1e-12;
        }
      }
      EXPECT_EQ(got.count(p) == 1, want)
          << c.r << " " << c.start << " " << c.end << " at " << p.first << ", " << p.second;
    }
    EXPECT_LE(got.size(), outline.size());
    // The loop above looks only at outline pixels, so this one catches pixels drawn off the
    // circle.
    for (auto p : got) EXPECT_TRUE(outline.count(p)) << p.first << ", " << p.second;
  }
}

TEST(Arc, QuarterCircleEndsOnTheAxes) {
  Page page = black_page(30, 30);
  draw_arc(page, {15, 15}, 0, 90, 10);
  Offsets want;
  for (auto p : midpoint_circle(10))
    if (p.first >= 0 && p.second <= 0) want.insert(p);
  EXPECT_EQ(set_pixels(page.bitmap(), {15, 15}, kWhite), want);
}

TEST(PieSlice, FillsTheSectorOfTheDiscAndOutlinesIt) {
  Page page(60, 60);
  page.select_pen(Pen{1, 0xFFFFFF, {}});
  fill_pie_slice(page, {30, 30}, 0, 90, 20, Brush::solid(kRed));
  const EllipseShape shape(20, 20);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 60; ++x) {
      const int dx = x - 30, dy = y - 30;
      const bool in_quarter = dx >= 0 && dy <= 0 && shape.contains(dx, dy);
      // The pen draws the two straight sides as well as the arc; for 0 to 90 degrees they lie on
      // dy = 0 and dx = 0.
      const bool edge = in_quarter && (shape.on_outline(dx, dy) || dx == 0 || dy == 0);
      const Pixel want = edge ? kWhite : in_quarter ? kRedPixel : Pixel{0};
      ASSERT_EQ(page.bitmap().at(x, y), want) << dx << ", " << dy;
    }
  }
}

TEST(Shapes, ClipAndExtremeCoordinatesWriteNothingOutside) {
  const Rect clip{10, 12, 50, 40};
  // Runs one drawing under the same clip and origin and counts the pixels changed outside the
  // clip. It returns the page so that a caller can also look at what was drawn inside.
  const auto check = [&](const char* what, auto draw) -> Page {
    Page page(64, 64);
    page.select_pen(Pen{1, 0xFFFFFF, {}});
    page.set_clip(clip);
    page.set_origin({5, -3});
    draw(page);
    int outside = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) outside += !clip.contains({x, y}) && page.bitmap().at(x, y) != 0;
    EXPECT_EQ(outside, 0) << what;
    return page;
  };
  const Brush red = Brush::solid(kRed);
  check("circle", [](Page& p) { draw_ellipse(p, {20, 20}, 30, 30); });
  // Centre plus radius exceeds the int range here, so the sums need a wider type.
  check("huge circle", [](Page& p) { draw_ellipse(p, {INT_MAX, INT_MIN}, INT_MAX, INT_MAX); });
  check("far ellipse", [](Page& p) { draw_ellipse(p, {INT_MIN, INT_MAX}, 5, INT_MAX); });
  // A disc of radius INT_MAX around a point near the page covers the whole clip.
  Page filled = check("huge disc", [&](Page& p) {
    fill_ellipse(p, {0, 0}, INT_MAX, INT_MAX, red);
  });
  EXPECT_EQ(filled.bitmap().at(10, 12), kRedPixel);
  // Right and bottom are excluded, so (49, 39) is the clip's last pixel, as (10, 12) is its first.
  EXPECT_EQ(filled.bitmap().at(49, 39), kRedPixel);
  // The sweep, end minus start, does not fit an int either.
  check("huge arc", [](Page& p) { draw_arc(p, {INT_MAX, INT_MAX}, INT_MIN, INT_MAX, INT_MAX); });
  check("huge pie", [&](Page& p) { fill_pie_slice(p, {INT_MIN, 0}, -45, 45, INT_MAX, red); });
  check("wide pie", [&](Page& p) {
    // A pen of nine pixels has thickness of its own that the clip must cut.
    p.select_pen(Pen{9, 0xFFFFFF, {}});
    fill_pie_slice(p, {20, 20}, 10, 300, 25, red);
  });
}

}  // namespace
}  // namespace vesk::raster
