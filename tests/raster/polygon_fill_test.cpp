// Polygons: even-odd insides, outlines with the pen, patterns on the window grid, clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/raster/polygon.h"
#include "platform/raster/shapes.h"
#include "support/raster/art.h"
#include "support/raster/pages.h"
#include "support/seeded_random.h"

namespace vesk::raster {
namespace {

using test::ascii_art;
using test::black_page;
using test::SeededRandom;

constexpr ColorRef kRed = 0x000080;
constexpr Pixel kRedPixel = 0x800000;
constexpr Pixel kWhite = 0xFFFFFF;
const std::map<Pixel, char> kLegend = {{kWhite, '#'}, {kRedPixel, 'o'}, {0, '.'}};

struct Case {
  const char* name;
  std::vector<Point> points;
  const char* art;
};

TEST(Polygon, EvenOddInsideAndOutline) {
  const Case cases[] = {
      {"square",
       {{1, 1}, {6, 1}, {6, 5}, {1, 5}},
       "........\n"
       ".######.\n"
       ".#oooo#.\n"
       ".#oooo#.\n"
       ".#oooo#.\n"
       ".######.\n"
       "........\n"},
      {"concave U",
       {{1, 1}, {3, 1}, {3, 4}, {5, 4}, {5, 1}, {7, 1}, {7, 6}, {1, 6}},
       ".........\n"
       ".###.###.\n"
       ".#o#.#o#.\n"
       ".#o#.#o#.\n"
       ".#o###o#.\n"
       ".#ooooo#.\n"
       ".#######.\n"
       ".........\n"},
      // A rectangle and an L traced as one path: where they overlap (x 4, y 4) the inside is
      // enclosed twice and stays empty.
      {"self-crossing bow",
       {{1, 1}, {9, 1}, {9, 3}, {5, 3}, {5, 7}, {3, 7}, {3, 1}, {7, 1}, {7, 5}, {1, 5}},
       "...........\n"
       ".#########.\n"
       ".#o#...#o#.\n"
       ".#o#.#####.\n"
       ".#o#.#o#...\n"
       ".#######...\n"
       "...#o#.....\n"
       "...###.....\n"
       "...........\n"},
      {"one point", {{2, 2}}, "....\n....\n..#.\n....\n"},
  };
  for (const Case& c : cases) {
    const auto& rows = std::string_view(c.art);
    const int w = static_cast<int>(rows.find('\n'));
    const int h = static_cast<int>(std::count(rows.begin(), rows.end(), '\n'));
    Page page = black_page(w, h);
    fill_polygon(page, c.points, Brush::solid(kRed));
    EXPECT_EQ(ascii_art(page.bitmap(), {0, 0, w, h}, kLegend), c.art) << c.name;
  }
}

TEST(Polygon, PentagramLeavesItsCentreEmpty) {
  Page page(60, 60);
  page.select_pen(Pen{1, 0xFFFFFF, {}});
  // Points of a star joined every second one.
  const std::vector<Point> star{{30, 2}, {47, 56}, {2, 22}, {58, 22}, {13, 56}};
  fill_polygon(page, star, Brush::solid(kRed));
  EXPECT_EQ(page.bitmap().at(30, 36), 0u);         // the pentagon in the middle: crossed twice
  EXPECT_EQ(page.bitmap().at(30, 12), kRedPixel);  // the top point
  EXPECT_EQ(page.bitmap().at(12, 24), kRedPixel);  // the left point
  EXPECT_EQ(page.bitmap().at(2, 22), kWhite);      // a corner
}

TEST(Polygon, SlantedEdgesTakeThePixelsWhoseCentresAreInside) {
  // A triangle whose slanted edge crosses rows at halves and thirds: a pixel is inside when its
  // centre is on or right of the edge x = 2y / 3 (exactly, no rounding).
  Page page(12, 12);
  page.select_pen(Pen{1, 0x00FF00, {}});
  fill_polygon(page, {{0, 0}, {9, 0}, {9, 9}, {6, 9}}, Brush::solid(kRed));
  for (int y = 1; y < 9; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool inside = 3 * x >= 2 * y && x <= 9;
      if (!inside || x == 9) continue;                   // the outline covers the right edge
      if (page.bitmap().at(x, y) == 0x00FF00) continue;  // and the slanted one
      EXPECT_EQ(page.bitmap().at(x, y), kRedPixel) << x << ", " << y;
    }
    for (int x = 0; x < 12; ++x)
      if (3 * x < 2 * y - 3 || x > 9) EXPECT_EQ(page.bitmap().at(x, y), 0u) << x << ", " << y;
  }
}

TEST(Polygon, PatternBrushKeepsTheWindowGrid) {
  const std::array<std::uint8_t, 8> rows{0x1F, 0x3E, 0x7C, 0xF8, 0xF1, 0xE3, 0xC7, 0x8F};
  for (Point origin : {Point{0, 0}, Point{5, 3}, Point{-2, -9}}) {
    Page page(40, 40);
    page.select_pen(Pen{1, 0xFFFFFF, {}});
    page.set_text_color(kRed);
    page.set_background_color(0x000000);
    page.set_origin(origin);
    const Point o{-origin.x, -origin.y};
    fill_polygon(
        page, {{o.x + 3, o.y + 3}, {o.x + 35, o.y + 3}, {o.x + 35, o.y + 30}, {o.x + 3, o.y + 30}},
        Brush::pattern(rows));
    for (int y = 4; y < 30; ++y)
      for (int x = 4; x < 35; ++x) {
        const bool one = (rows[y & 7] >> (7 - (x & 7))) & 1;
        ASSERT_EQ(page.bitmap().at(x, y), one ? 0u : kRedPixel) << x << ", " << y;
      }
  }
}

TEST(Polygon, DashedAndWideOutlinesUseThePen) {
  Page page(20, 8);
  page.select_pen(Pen{1, 0xFFFFFF, {2, {3, 4}}});  // dotted: 4 drawn, 3 free
  draw_polygon(page, {{0, 1}, {19, 1}, {19, 6}, {0, 6}});
  // Each side starts its own dashes: the right side's first dash takes the top-right corner.
  EXPECT_EQ(ascii_art(page.bitmap(), {0, 1, 20, 2}, kLegend), "####...####...####.#\n");
  Page wide(12, 12);
  wide.select_pen(Pen{3, 0xFFFFFF, {}});
  draw_polygon(wide, {{3, 3}, {8, 3}, {8, 8}, {3, 8}});
  EXPECT_EQ(wide.bitmap().at(2, 2), kWhite);  // square caps reach a pixel beyond each corner
  EXPECT_EQ(wide.bitmap().at(5, 5), 0u);
  EXPECT_EQ(wide.bitmap().at(9, 9), kWhite);
}

TEST(Polygon, ClipAndExtremeCoordinates) {
  const Rect clip{4, 5, 30, 25};
  const std::vector<std::vector<Point>> polygons = {
      {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}},
      {{INT_MIN, 0}, {INT_MAX, 10}, {0, INT_MAX}},
      {{-50, -50}, {100, 20}, {-40, 90}, {INT_MAX, INT_MAX}, {10, INT_MIN}},
  };
  for (const auto& points : polygons) {
    Page page(40, 40);
    page.select_pen(Pen{1, 0xFFFFFF, {}});
    page.set_clip(clip);
    page.set_origin({-3, 7});
    fill_polygon(page, points, Brush::solid(kRed));
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
        if (!clip.contains({x, y})) ASSERT_EQ(page.bitmap().at(x, y), 0u) << x << ", " << y;
  }
  // The first covers the whole clip.
  Page page(40, 40);
  page.set_clip(clip);
  fill_polygon(page, polygons[0], Brush::solid(kRed));
  int red = 0;
  for (int y = clip.top; y < clip.bottom; ++y)
    for (int x = clip.left; x < clip.right; ++x) red += page.bitmap().at(x, y) == kRedPixel;
  EXPECT_EQ(red, 26 * 20);
}

// The even-odd inside from its definition, pixel by pixel: the crossings of each row with the
// edges that take it (upper end included, lower end not) as exact fractions, sorted, and a pixel
// inside when its centre lies between the 1st and 2nd, 3rd and 4th ... of them.
Bitmap reference_fill(int w, int h, const std::vector<Point>& points, Point shift,
                      const Rect& drawable, Pixel color) {
  struct Fraction {
    Int128 num;
    Int128 den;  // > 0
  };
  Bitmap out(w, h);
  out.fill(0);
  const std::size_t n = points.size();
  if (n < 3) return out;
  for (int y = drawable.top; y < drawable.bottom; ++y) {
    std::vector<Fraction> crossings;
    for (std::size_t i = 0; i < n; ++i) {
      Point64 a = offset(points[i], shift);
      Point64 b = offset(points[(i + 1) % n], shift);
      if (a.y > b.y) std::swap(a, b);
      if (y < a.y || y >= b.y) continue;
      const Int128 dy = b.y - a.y;
      crossings.push_back({Int128{a.x} * dy + Int128{y - a.y} * (b.x - a.x), dy});
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Fraction& l, const Fraction& r) { return l.num * r.den < r.num * l.den; });
    for (int x = drawable.left; x < drawable.right; ++x)
      for (std::size_t k = 0; k + 1 < crossings.size(); k += 2)
        if (Int128{x} * crossings[k].den >= crossings[k].num &&
            Int128{x} * crossings[k + 1].den <= crossings[k + 1].num)
          out.set(x, y, color);
  }
  return out;
}

// Random polygons (few and many points, repeated points, horizontal edges, self-crossings, some
// corners far outside the page) filled on a small page with a random origin and clip, against
// the reference; then the whole call, whose outline must be what line_to draws.
TEST(Polygon, RandomPolygonsMatchReference) {
  SeededRandom random;
  constexpr int kW = 40, kH = 36;
  const auto coord = [&](int size) {
    switch (random.uniform(0, 19)) {
      case 0:
        return INT_MIN;
      case 1:
        return INT_MAX;
      case 2:
        return random.uniform(-100000, 100000);
      default:
        return random.uniform(-15, size + 15);
    }
  };
  for (int round = 0; round < 3000; ++round) {
    const int count = round % 10 == 0 ? random.uniform(33, 70) : random.uniform(3, 12);
    std::vector<Point> points;
    for (int i = 0; i < count; ++i) {
      if (i > 0 && random.uniform(0, 9) == 0) {  // a repeated point or a horizontal edge
        points.push_back({random.uniform(0, 1) ? points.back().x : coord(kW), points.back().y});
      } else {
        points.push_back({coord(kW), coord(kH)});
      }
    }
    const Point origin{random.uniform(-20, 20), random.uniform(-20, 20)};
    std::optional<Rect> clip;
    if (random.uniform(0, 2) == 0)
      clip = Rect{random.uniform(-5, 30), random.uniform(-5, 30), random.uniform(5, 45),
                  random.uniform(5, 40)};
    SCOPED_TRACE(::testing::Message() << "polygon " << round << ": "
                                      << ::testing::PrintToString(points) << ", origin " << origin);
    const Rect drawable = clip ? Rect{0, 0, kW, kH}.intersected(*clip) : Rect{0, 0, kW, kH};
    const Bitmap expected = reference_fill(kW, kH, points, origin, drawable, kRedPixel);

    Bitmap fill(kW, kH);
    fill.fill(0);
    if (!drawable.empty())
      fill_polygon_even_odd(fill, drawable, points, origin, SpanPainter(kRedPixel));
    ASSERT_EQ(ascii_art(fill, fill.bounds(), kLegend),
              ascii_art(expected, expected.bounds(), kLegend));

    Page page = black_page(kW, kH);
    page.set_origin(origin);
    page.set_clip(clip);
    fill_polygon(page, points, Brush::solid(kRed));
    Page outlined = black_page(kW, kH);
    outlined.bitmap() = expected;
    outlined.set_origin(origin);
    outlined.set_clip(clip);
    outlined.move_to(points[0]);
    for (std::size_t i = 1; i <= points.size(); ++i) outlined.line_to(points[i % points.size()]);
    ASSERT_EQ(ascii_art(page.bitmap(), page.bitmap().bounds(), kLegend),
              ascii_art(outlined.bitmap(), outlined.bitmap().bounds(), kLegend));
  }
}

// Polygons of hundreds to thousands of points, whose rows meet from dozens to thousands of
// edges each, filled with a random origin and clip: the fill no longer keeps such edges sorted,
// and must still give the reference's pixels. Each case aims at something the many-edge fill
// must get right; the pages are small so that the reference stays quick.
TEST(Polygon, ManyEdgesPerRowMatchReference) {
  SeededRandom random;
  struct Case {
    const char* name;
    int w;
    int h;
    int count;
    int rounds;
    std::function<Point(int w, int h)> point;
  };
  const auto near_page = [&](int w, int h) {
    return Point{random.uniform(-8, w + 8), random.uniform(-8, h + 8)};
  };
  const Case cases[] = {
      {"thousands of points on a small page", 48, 40, 3000, 6, near_page},
      // Crossings fall on pixel centres, edges share end points and run along rows.
      {"points on a coarse grid", 48, 40, 2000, 6,
       [&](int w, int h) {
         return Point{6 * random.uniform(-1, w / 6 + 1), 6 * random.uniform(-1, h / 6 + 1)};
       }},
      // Crossings far left and right of the columns, edges that begin far above the page.
      {"far corners among near ones", 48, 40, 1500, 6,
       [&](int w, int h) {
         const auto far = [&](int near) {
           switch (random.uniform(0, 15)) {
             case 0:
               return INT_MIN;
             case 1:
               return INT_MAX;
             case 2:
               return random.uniform(-100000, 100000);
             default:
               return near;
           }
         };
         const Point p = near_page(w, h);
         return Point{far(p.x), far(p.y)};
       }},
      // Rows are worked on a few hundred at a time: edges go on from one batch to the next.
      {"taller than the rows worked at once", 24, 700, 1200, 3, near_page},
      // Runs begin, end and go on across the 64-pixel words the rows are worked in.
      {"wider than a word of pixels", 200, 24, 400, 6, near_page},
      {"whole words wide: runs end on a word's last pixel", 128, 24, 400, 6, near_page},
  };
  for (const Case& c : cases) {
    for (int round = 0; round < c.rounds; ++round) {
      std::vector<Point> points;
      for (int i = 0; i < c.count; ++i) points.push_back(c.point(c.w, c.h));
      const Point origin{random.uniform(-20, 20), random.uniform(-20, 20)};
      Rect drawable{0, 0, c.w, c.h};
      if (random.uniform(0, 1) == 0)
        drawable = drawable.intersected({random.uniform(-5, c.w / 2), random.uniform(-5, c.h / 2),
                                         random.uniform(c.w / 2 + 1, c.w + 5),
                                         random.uniform(c.h / 2 + 1, c.h + 5)});
      SCOPED_TRACE(::testing::Message() << c.name << ", round " << round << ", origin " << origin
                                        << ", drawable " << drawable);
      const Bitmap expected = reference_fill(c.w, c.h, points, origin, drawable, kRedPixel);
      Bitmap fill(c.w, c.h);
      fill.fill(0);
      fill_polygon_even_odd(fill, drawable, points, origin, SpanPainter(kRedPixel));
      ASSERT_EQ(ascii_art(fill, fill.bounds(), kLegend),
                ascii_art(expected, expected.bounds(), kLegend));
    }
  }
}

// A tall polygon whose rows meet two edges, but for a few rows where a tangle of edges crosses
// back and forth: those rows alone take the many-edge way, between rows of pairs kept in order.
TEST(Polygon, AFewTangledRowsAmongPlainOnesMatchReference) {
  SeededRandom random;
  constexpr int kW = 40, kH = 300;
  for (int round = 0; round < 20; ++round) {
    std::vector<Point> points{{random.uniform(0, kW - 1), random.uniform(-5, 5)}};
    const int tangle_top = random.uniform(20, kH - 40);
    for (int i = 0; i < 80; ++i)
      points.push_back({random.uniform(-3, kW + 3), tangle_top + random.uniform(0, 12)});
    points.push_back({random.uniform(0, kW - 1), random.uniform(kH - 5, kH + 5)});
    SCOPED_TRACE(::testing::Message()
                 << "round " << round << ": " << ::testing::PrintToString(points));
    const Rect drawable{0, 0, kW, kH};
    const Bitmap expected = reference_fill(kW, kH, points, {0, 0}, drawable, kRedPixel);
    Bitmap fill(kW, kH);
    fill.fill(0);
    fill_polygon_even_odd(fill, drawable, points, {0, 0}, SpanPainter(kRedPixel));
    ASSERT_EQ(ascii_art(fill, fill.bounds(), kLegend),
              ascii_art(expected, expected.bounds(), kLegend));
  }
}

// The many-edge way paints its runs with the brush as every fill does: a pattern stays on the
// window's grid whatever the origin.
TEST(Polygon, ManyEdgesKeepThePatternOnTheWindowGrid) {
  SeededRandom random;
  const std::array<std::uint8_t, 8> rows{0x1F, 0x3E, 0x7C, 0xF8, 0xF1, 0xE3, 0xC7, 0x8F};
  constexpr Pixel kGreenPixel = 0x008000;
  constexpr int kW = 70, kH = 40;
  std::vector<Point> points;
  for (int i = 0; i < 1000; ++i)
    points.push_back({random.uniform(-5, kW + 5), random.uniform(-5, kH + 5)});
  for (Point origin : {Point{0, 0}, Point{5, 3}, Point{-2, -9}}) {
    Page page(kW, kH);
    page.set_text_color(kRed);
    page.set_background_color(0x008000);
    page.set_origin(origin);
    const Bitmap inside = reference_fill(kW, kH, points, origin, {0, 0, kW, kH}, kRedPixel);
    fill_polygon_even_odd(page.bitmap(), {0, 0, kW, kH}, points, origin,
                          SpanPainter(page, Brush::pattern(rows)));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool one = (rows[y & 7] >> (7 - (x & 7))) & 1;
        const Pixel want = inside.at(x, y) == 0 ? 0 : one ? kGreenPixel : kRedPixel;
        ASSERT_EQ(page.bitmap().at(x, y), want) << x << ", " << y << ", origin " << origin;
      }
  }
}

}  // namespace
}  // namespace vesk::raster
