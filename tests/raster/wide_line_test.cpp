// Pens wider than one pixel: each dash is a rectangle `width` wide reaching width / 2 beyond the
// dash's ends (square caps). A pixel is painted when its centre point (x, y) is inside; centres
// on a left or top edge count, those on a right or bottom edge do not. So an odd width w covers
// (w - 1) / 2 pixels on each side of the line and beyond each end, and an even width covers w / 2
// on the left or top side and w / 2 - 1 on the right or bottom side.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/raster/page.h"
#include "support/raster/art.h"
#include "support/raster/pages.h"

namespace vesk::raster {
namespace {

using test::ascii_art;
using test::black_page;
using test::dashed_pen;

constexpr Pixel kInk = 0xFFFFFF;

std::string draw_art(const Pen& pen, Point from, Point to, Rect area, int w = 16, int h = 12) {
  Page page = black_page(w, h);
  page.select_pen(pen);
  page.move_to(from);
  page.line_to(to);
  return ascii_art(page.bitmap(), area, kInk);
}

TEST(WideLine, OddWidthSquareCaps) {
  const std::string expected =
      "................\n"
      "................\n"
      "................\n"
      "................\n"
      "....########....\n"
      "....########....\n"
      "....########....\n"
      "................\n"
      "................\n";
  EXPECT_EQ(draw_art(dashed_pen({16, 0}, 3), {5, 5}, {10, 5}, {0, 0, 16, 9}), expected);
  EXPECT_EQ(draw_art(dashed_pen({16, 0}, 3), {10, 5}, {5, 5}, {0, 0, 16, 9}), expected);
}

TEST(WideLine, EvenWidthLeansLeftAndUp) {
  const std::string expected =
      "............\n"
      "............\n"
      "............\n"
      "............\n"
      "....#######.\n"
      "....#######.\n"
      "............\n";
  EXPECT_EQ(draw_art(dashed_pen({16, 0}, 2), {5, 5}, {10, 5}, {0, 0, 12, 7}), expected);
  EXPECT_EQ(draw_art(dashed_pen({16, 0}, 2), {10, 5}, {5, 5}, {0, 0, 12, 7}), expected);
}

TEST(WideLine, Vertical) {
  EXPECT_EQ(draw_art(dashed_pen({16, 0}, 3), {5, 2}, {5, 6}, {0, 0, 9, 10}),
            ".........\n"
            "....###..\n"
            "....###..\n"
            "....###..\n"
            "....###..\n"
            "....###..\n"
            "....###..\n"
            "....###..\n"
            ".........\n"
            ".........\n");
  EXPECT_EQ(draw_art(dashed_pen({16, 0}, 4), {5, 6}, {5, 2}, {0, 0, 9, 10}),
            "...####..\n"
            "...####..\n"
            "...####..\n"
            "...####..\n"
            "...####..\n"
            "...####..\n"
            "...####..\n"
            "...####..\n"
            ".........\n"
            ".........\n");
}

TEST(WideLine, PointIsSquareOfWidth) {
  EXPECT_EQ(draw_art(dashed_pen({16, 0}, 3), {3, 3}, {3, 3}, {0, 0, 7, 7}),
            ".......\n"
            ".......\n"
            "..###..\n"
            "..###..\n"
            "..###..\n"
            ".......\n"
            ".......\n");
}

// Each dash of d covers d + width pixels, each gap of g leaves g - width free; the last dash is
// cut at the line's end point and gets its cap there.
TEST(WideLine, DashesWithCaps) {
  EXPECT_EQ(draw_art(dashed_pen({3, 4}, 3), {2, 5}, {30, 5}, {0, 4, 32, 7}, 32, 12),
            ".######.######.######.######.###\n"
            ".######.######.######.######.###\n"
            ".######.######.######.######.###\n");
  // Gaps no wider than the pen close up.
  EXPECT_EQ(draw_art(dashed_pen({3, 3}, 3), {2, 5}, {20, 5}, {0, 5, 24, 6}, 24, 12),
            ".#####################..\n");
  EXPECT_EQ(draw_art(dashed_pen({0, 4}, 2), {2, 5}, {20, 5}, {0, 4, 24, 6}, 24, 12),
            ".##..##..##..##..##.....\n"
            ".##..##..##..##..##.....\n");
}

// Distance of point p from the rectangle's edges, positive inside: the smallest of the four
// margins, computed in long double independently of the drawing code.
long double inside_margin(long double px, long double py, long double ax, long double ay,
                          long double bx, long double by, long double width) {
  const long double dx = bx - ax, dy = by - ay;
  const long double len = std::sqrt(dx * dx + dy * dy);
  const long double ux = len == 0 ? 1 : dx / len, uy = len == 0 ? 0 : dy / len;
  const long double along = (px - ax) * ux + (py - ay) * uy;
  const long double across = -(px - ax) * uy + (py - ay) * ux;
  const long double half = width / 2;
  return std::min({along + half, len + half - along, half - std::abs(across)});
}

// Any direction: pixels clearly inside the capped rectangle are painted, pixels clearly outside
// are not (centres within a hair of an edge may go either way).
TEST(WideLine, AnyDirectionMatchesGeometry) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> coord(-10, 50);
  std::uniform_int_distribution<int> width(2, 9);
  for (int n = 0; n < 300; ++n) {
    const Point a{coord(rng), coord(rng)}, b{coord(rng), coord(rng)};
    const int w = width(rng);
    SCOPED_TRACE(::testing::Message() << a << " to " << b << ", width " << w);
    Page page = black_page(40, 40);
    page.select_pen(dashed_pen({16, 0}, w));
    page.move_to(a);
    page.line_to(b);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        const long double m = inside_margin(x, y, a.x, a.y, b.x, b.y, w);
        if (std::abs(m) < 1e-6L) continue;
        ASSERT_EQ(page.bitmap().at(x, y) == kInk, m > 0) << "at " << Point{x, y};
      }
    }
  }
}

TEST(WideLine, ClipAndOrigin) {
  Page page = black_page(12, 10);
  page.set_origin({2, 1});
  page.set_clip(Rect{3, 2, 9, 7});
  page.select_pen(dashed_pen({16, 0}, 5));
  page.move_to({-20, 3});  // window row 4, rows 2..6
  page.line_to({30, 3});
  EXPECT_EQ(ascii_art(page.bitmap(), page.bitmap().bounds(), kInk),
            "............\n"
            "............\n"
            "...######...\n"
            "...######...\n"
            "...######...\n"
            "...######...\n"
            "...######...\n"
            "............\n"
            "............\n"
            "............\n");
}

TEST(WideLine, ExtremeCoordinates) {
  // A horizontal line across the whole int range with dashes: pixel x is off exactly where
  // (x - INT_MIN) mod 7 == 5, the one free position of each period of {3, 4} at width 3.
  Page page = black_page(32, 12);
  page.select_pen(dashed_pen({3, 4}, 3));
  page.move_to({INT_MIN, 5});
  page.line_to({INT_MAX, 5});
  for (int x = 0; x < 32; ++x) {
    const bool on = (static_cast<long long>(x) - INT_MIN) % 7 != 5;
    for (int y = 0; y < 12; ++y) {
      ASSERT_EQ(page.bitmap().at(x, y) == kInk, on && y >= 4 && y <= 6) << Point{x, y};
    }
  }

  // The main diagonal from corner to corner of the int range, width 5, through an origin that
  // puts the window coordinates beyond the int range.
  for (const Point origin :
       {Point{0, 0}, Point{INT_MIN + 3, INT_MIN + 3}, Point{INT_MAX, INT_MAX}}) {
    SCOPED_TRACE(::testing::Message() << "origin " << origin);
    Page diagonal = black_page(24, 24);
    diagonal.set_origin(origin);
    diagonal.select_pen(dashed_pen({16, 0}, 5));
    diagonal.move_to({INT_MIN, INT_MIN});
    diagonal.line_to({INT_MAX, INT_MAX});
    const long double ax = static_cast<long double>(INT_MIN) + origin.x;
    const long double bx = static_cast<long double>(INT_MAX) + origin.x;
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 24; ++x) {
        const long double m = inside_margin(x, y, ax, ax, bx, bx, 5);
        if (std::abs(m) < 1e-6L) continue;
        ASSERT_EQ(diagonal.bitmap().at(x, y) == kInk, m > 0) << Point{x, y};
      }
    }
  }

  // A pen as wide as an int allows covers the page.
  Page huge = black_page(8, 8);
  huge.select_pen(dashed_pen({3, 4}, INT_MAX));
  huge.move_to({INT_MIN, INT_MAX});
  huge.line_to({INT_MAX, INT_MIN});
  std::string full;
  for (int y = 0; y < 8; ++y) full += "########\n";
  EXPECT_EQ(ascii_art(huge.bitmap(), huge.bitmap().bounds(), kInk), full);
}

}  // namespace
}  // namespace vesk::raster
