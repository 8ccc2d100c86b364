/*
 * Draws lines on small pages and compares the whole picture, either with art written out by hand
 * or with one built from the reference functions in test::. The helper draw sets the current
 * position and then draws to the end point, so each line starts its dashes at its first point.
 * reference_page asks for each pixel whether it is on the line and in a dash; the long-line test
 * walks the reference line instead. Reference points are in 64-bit window coordinates, that is,
 * logical points with the origin added, while clips are window coordinates already.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "platform/raster/page.h"
#include "support/raster/art.h"
#include "support/raster/line_reference.h"
#include "support/raster/pages.h"
#include "support/seeded_random.h"

namespace vesk::raster {
namespace {

using test::ascii_art;
using test::black_page;
using test::dashed_pen;
using test::RefPoint;
using test::SeededRandom;

// The colour expected from the pen a black_page starts with and from dashed_pen. The reference
// pictures are painted in it too, so both sides turn into the same art.
constexpr Pixel kInk = 0xFFFFFF;

// Leaves the current position at the end point, but the move_to makes calls independent of each
// other.
void draw(Page& page, Point from, Point to) {
  page.move_to(from);
  page.line_to(to);
}

TEST(Line, CoversBothEndPointsOnePixelPerMajorStep) {
  Page page = black_page(10, 4);
  draw(page, {0, 0}, {9, 3});
  EXPECT_EQ(ascii_art(page.bitmap(), page.bitmap().bounds(), kInk),
            "##........\n"
            "..###.....\n"
            ".....###..\n"
            "........##\n");
}

// Here y is the longer axis, so there is one pixel in each row and the column is y / 3 rounded:
// row 2 gives 0.67 and so column 1, row 5 gives 1.67 and so column 2.
TEST(Line, SteepLine) {
  Page page = black_page(3, 7);
  draw(page, {0, 0}, {2, 6});
  EXPECT_EQ(ascii_art(page.bitmap(), page.bitmap().bounds(), kInk),
            "#..\n"
            "#..\n"
            ".#.\n"
            ".#.\n"
            ".#.\n"
            "..#\n"
            "..#\n");
}

// Halfway cases round toward the smaller coordinate, so the direction does not matter.
TEST(Line, HalvesRoundTowardSmallerCoordinate) {
  // At column 2 the line is at y = 0.5 exactly, and the pixel goes to row 0 from either end.
  // Rounding halves along the direction of drawing would put it on row 1 in one of the two cases.
  const std::string expected =
      "###..\n"
      "...##\n";
  for (const auto& [from, to] : {std::pair<Point, Point>{{0, 0}, {4, 1}}, {{4, 1}, {0, 0}}}) {
    Page page = black_page(5, 2);
    draw(page, from, to);
    EXPECT_EQ(ascii_art(page.bitmap(), page.bitmap().bounds(), kInk), expected)
        << from << " to " << to;
  }
}

TEST(Line, SamePixelsEitherWay) {
  // The fixed seed repeats the same engine output on each run. Coordinates from -5 to 36 on a 32
  // pixel page let either end fall outside, so clipped lines are compared as well.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(-5, 36);
  for (int n = 0; n < 500; ++n) {
    const Point a{coord(rng), coord(rng)};
    const Point b{coord(rng), coord(rng)};
    Page forward = black_page(32, 32);
    Page backward = black_page(32, 32);
    draw(forward, a, b);
    draw(backward, b, a);
    ASSERT_EQ(ascii_art(forward.bitmap(), forward.bitmap().bounds(), kInk),
              ascii_art(backward.bitmap(), backward.bitmap().bounds(), kInk))
        << a << " to " << b;
  }
}

TEST(Line, PointLineIsOnePixel) {
  Page page = black_page(4, 3);
  draw(page, {2, 1}, {2, 1});
  EXPECT_EQ(ascii_art(page.bitmap(), page.bitmap().bounds(), kInk),
            "....\n"
            "..#.\n"
            "....\n");
}

TEST(Line, MovesCurrentPositionToEndPoint) {
  Page page = black_page(8, 8);
  page.move_to({1, 1});
  page.line_to({6, 1});
  EXPECT_EQ(page.current_position(), (Point{6, 1}));
  page.line_to({6, 5});  // continues from (6, 1)
  EXPECT_EQ(page.current_position(), (Point{6, 5}));
  // The two lines share the corner (6, 1). The area shown stops at row 7, one short of the page's
  // height.
  EXPECT_EQ(ascii_art(page.bitmap(), {0, 0, 8, 7}, kInk),
            "........\n"
            ".######.\n"
            "......#.\n"
            "......#.\n"
            "......#.\n"
            "......#.\n"
            "........\n");
}

TEST(Line, UsesPenColourConverted) {
  Page page = black_page(3, 1);
  page.select_pen(Pen{1, 0x112233, {}});  // 0x00BBGGRR
  draw(page, {0, 0}, {2, 0});
  EXPECT_EQ(page.bitmap().at(1, 0), 0x332211u);
}

TEST(Line, OriginAndClip) {
  Page page = black_page(12, 8);
  page.set_origin({3, 2});
  // The clip is not moved by the origin: it stays at window columns 4 to 8 and rows 1 to 5.
  page.set_clip(Rect{4, 1, 9, 6});
  draw(page, {-10, 0}, {20, 0});  // window row 2
  draw(page, {2, -5}, {2, 20});   // window column 5
  // Starts one column left of the clip, so its first pixel is cut. Window (4, 3), (5, 4) and (6,
  // 5) remain, the middle one shared with the vertical line.
  draw(page, {0, 0}, {7, 7});     // window (3, 2) to (10, 9)
  EXPECT_EQ(ascii_art(page.bitmap(), page.bitmap().bounds(), kInk),
            "............\n"
            ".....#......\n"
            "....#####...\n"
            "....##......\n"
            ".....#......\n"
            ".....##.....\n"
            "............\n"
            "............\n");
}

TEST(Line, EmptyOrInvertedClipDrawsNothing) {
  // An area of no width, one with its edges swapped, and one wholly off the page. The swapped one
  // must not be put in order: as columns and rows 2 to 8 it would let both diagonals through.
  for (const Rect clip : {Rect{5, 5, 5, 9}, Rect{9, 9, 2, 2}, Rect{-10, -10, -1, -1}}) {
    Page page = black_page(12, 12);
    page.set_clip(clip);
    draw(page, {0, 0}, {11, 11});
    draw(page, {0, 11}, {11, 0});
    EXPECT_EQ(ascii_art(page.bitmap(), page.bitmap().bounds(), kInk),
              ascii_art(black_page(12, 12).bitmap(), {0, 0, 12, 12}, kInk))
        << clip;
  }
}

// The expected page: every drawable pixel that the reference puts on the line and in a dash.
Bitmap reference_page(int w, int h, RefPoint a, RefPoint b, const std::vector<int>& dashes,
                      std::optional<Rect> clip) {
  Bitmap out(w, h);
  // Cutting the clip to the bitmap keeps each set() below in range, and an empty result skips the
  // loops.
  const Rect area = clip ? out.bounds().intersected(*clip) : out.bounds();
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      // The index counts steps from a and is empty for a pixel off the line. Dashes are looked up
      // by it, so swapping a and b keeps the line but can change which pixels are drawn.
      const auto i = test::line_index(a, b, x, y);
      if (i && test::dash_covers(dashes, *i)) out.set(x, y, kInk);
    }
  }
  return out;
}

std::string describe(const std::vector<int>& v) {
  return ::testing::PrintToString(v);
}

// Random lines, origins, clips and dash arrays on a small page, compared with the reference
// and with the same line drawn unclipped on a canvas large enough to hold all of it.
TEST(Line, RandomClippedLinesMatchReference) {
  SeededRandom random;
  const auto uniform = [&](int lo, int hi) { return random.uniform(lo, hi); };
  const std::vector<std::vector<int>> fixed = {{16, 0}, {3, 4}, {3, 4, 7, 4}, {7, 4}, {0, 2}};
  constexpr int kSize = 48;
  // Enough for the lines made below: logical -120 to 160 plus an origin of -30 to 30 gives window
  // -150 to 190, and the canvas reaches from -160 to 207.
  constexpr int kMargin = 160;  // the canvas reaches this far beyond the page on every side
  for (int n = 0; n < 1500; ++n) {
    const Point origin{uniform(-30, 30), uniform(-30, 30)};
    std::optional<Rect> clip;
    if (uniform(0, 2) > 0) {
      // The edges are picked separately, so some clips are empty or inverted and must draw
      // nothing.
      clip = Rect{uniform(-5, 40), uniform(-5, 40), uniform(0, 53), uniform(0, 53)};
    }
    std::vector<int> dashes = fixed[static_cast<std::size_t>(uniform(0, 4))];
    if (uniform(0, 1) == 0) {  // a random array instead
      dashes.assign(static_cast<std::size_t>(2 * uniform(1, 8)), 0);
      for (int& e : dashes) e = uniform(0, 6);
      // The array has at least two entries, since its length is 2 * uniform(1, 8), so index 1
      // exists.
      dashes[1] += 1;  // never all zero
    }
    // A third of the lines lie on the page (short ones take a path of their own).
    const bool on_page = n % 3 == 0;
    const auto coord = [&](int o) {
      // Taking the origin off here means that adding it back gives a window coordinate from 0 to
      // 47.
      return on_page ? uniform(0, kSize - 1) - o : uniform(-120, 160);
    };
    const Point a{coord(origin.x), coord(origin.y)};
    const Point b{coord(origin.x), coord(origin.y)};
    SCOPED_TRACE(::testing::Message() << "line " << n << ": " << a << " to " << b << ", origin "
                                      << origin << ", dashes " << describe(dashes));

    Page page = black_page(kSize, kSize);
    page.set_origin(origin);
    page.set_clip(clip);
    page.select_pen(dashed_pen(dashes));
    draw(page, a, b);
    const RefPoint wa{a.x + origin.x, a.y + origin.y}, wb{b.x + origin.x, b.y + origin.y};
    const Bitmap expected = reference_page(kSize, kSize, wa, wb, dashes, clip);
    ASSERT_EQ(ascii_art(page.bitmap(), page.bitmap().bounds(), kInk),
              ascii_art(expected, expected.bounds(), kInk));

    Page canvas = black_page(kSize + 2 * kMargin, kSize + 2 * kMargin);
    // The margin is added to the origin, not to the end points, so the line and its dash phase
    // stay the same and window (x, y) appears at (x + kMargin, y + kMargin).
    canvas.set_origin({origin.x + kMargin, origin.y + kMargin});
    canvas.select_pen(dashed_pen(dashes));
    draw(canvas, a, b);
    // The canvas has no clip, so the two agree only inside the clip; outside it the canvas may
    // have ink where the page must not.
    const Rect area = clip ? page.bitmap().bounds().intersected(*clip) : page.bitmap().bounds();
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        ASSERT_EQ(page.bitmap().at(x, y), canvas.bitmap().at(x + kMargin, y + kMargin))
            << "at " << Point{x, y};
      }
    }
  }
}

// Every solid line from one point to each point around it, in all directions and slopes, both
// ends on the page (the short lines' own path), against the reference.
TEST(Line, ShortLinesInEveryDirectionMatchReference) {
  constexpr int kReach = 13;
  constexpr int kSize = 2 * kReach + 1;
  const std::vector<int> solid{16, 0};
  // From the centre of the 27 by 27 page the ends reach 13 pixels each way. The other starts, a
  // corner and a point on the right edge, give longer lines that still stay on the page. The end
  // point equal to the start is included.
  for (const Point a : {Point{kReach, kReach}, Point{0, 0}, Point{kSize - 1, 3}}) {
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const Point b{x, y};
        SCOPED_TRACE(::testing::Message() << a << " to " << b);
        Page page = black_page(kSize, kSize);
        draw(page, a, b);
        const Bitmap expected =
            reference_page(kSize, kSize, {a.x, a.y}, {x, y}, solid, std::nullopt);
        ASSERT_EQ(ascii_art(page.bitmap(), page.bitmap().bounds(), kInk),
                  ascii_art(expected, expected.bounds(), kInk));
      }
    }
  }
}

// Lines with long visible parts, which take the fixed-point stepping, against the reference
// pixel by pixel along the line.
TEST(Line, LongLinesMatchReference) {
  SeededRandom random;
  const auto uniform = [&](int lo, int hi) { return random.uniform(lo, hi); };
  const std::vector<std::vector<int>> arrays = {{16, 0}, {3, 4}, {0, 2, 1, 4, 0, 3, 0, 6}};
  constexpr int kW = 320, kH = 240;
  for (int n = 0; n < 400; ++n) {
    Point a{uniform(-60, kW + 60), uniform(-60, kH + 60)};
    Point b{uniform(-60, kW + 60), uniform(-60, kH + 60)};
    if (n % 4 == 3) {  // from far outside the page, so that it is entered mid-line
      // Moves a away from b by a whole factor of 2 to 200, which keeps the slope. With a.x = 0,
      // b.x = 100 and k = 3500 the factor is 3 and a.x becomes -200. The differences are at most
      // 440, so the products stay within 88000.
      const int k = uniform(2000, 200000);
      a = {b.x - (b.x - a.x) * (k / 1000), b.y - (b.y - a.y) * (k / 1000)};
    }
    const Point origin = n % 3 == 0 ? Point{uniform(-20, 20), uniform(-20, 20)} : Point{0, 0};
    const std::vector<int>& dashes = arrays[static_cast<std::size_t>(n) % arrays.size()];
    SCOPED_TRACE(::testing::Message()
                 << "line " << n << ": " << a << " to " << b << ", origin " << origin);
    Page page = black_page(kW, kH);
    page.set_origin(origin);
    page.select_pen(dashed_pen(dashes));
    draw(page, a, b);

    Bitmap expected(kW, kH);
    const RefPoint wa{std::int64_t{a.x} + origin.x, std::int64_t{a.y} + origin.y};
    const RefPoint wb{std::int64_t{b.x} + origin.x, std::int64_t{b.y} + origin.y};
    // The longer axis sets the number of steps, and the loop includes both ends, so a line of
    // length 0 still has one pixel.
    const std::int64_t length = std::max(std::llabs(wb.x - wa.x), std::llabs(wb.y - wa.y));
    for (std::int64_t i = 0; i <= length; ++i) {
      const RefPoint p = test::line_pixel(wa, wb, i);
      // Steps off the page still count in i, so the dash phase is right where the line enters it.
      if (p.x >= 0 && p.x < kW && p.y >= 0 && p.y < kH && test::dash_covers(dashes, i)) {
        expected.set(static_cast<int>(p.x), static_cast<int>(p.y), kInk);
      }
    }
    // Compares the pixels directly; the two pictures of 320 by 240 are turned into art only when
    // the check fails.
    ASSERT_TRUE(std::equal(expected.data(), expected.data() + kW * kH, page.bitmap().data()))
        << ascii_art(page.bitmap(), page.bitmap().bounds(), kInk) << "expected\n"
        << ascii_art(expected, expected.bounds(), kInk);
  }
}

// End points are logical and the clip is in window coordinates. misses defaults to false, so a
// case must say so if it expects an empty page.
struct ExtremeCase {
  Point from;
  Point to;
  Point origin;
  std::optional<Rect> clip;
  std::vector<int> dashes;
  bool misses = false;  // the line passes beside the page
};

// Lines between points anywhere in the int range, through origins anywhere in it: exactly the
// pixels of the ideal line that fall inside are drawn, in the right dash phase.
TEST(Line, ExtremeCoordinatesDrawExactlyWhatFallsInside) {
  constexpr int kMin = INT_MIN, kMax = INT_MAX;
  // Small rounding errors show in these cases. From (kMin, 0) to (kMax, 17) the height at column 0
  // is 17 * 2^31 / (2^32 - 1), about two billionths above 8.5, so the whole visible part lies on
  // row 9; the least loss of precision would move it to row 8.
  const std::vector<ExtremeCase> cases = {
      {{kMin, kMin}, {kMax, kMax}, {0, 0}, std::nullopt, {16, 0}},
      {{kMax, kMax}, {kMin, kMin}, {0, 0}, std::nullopt, {3, 4}},
      {{kMin, kMax}, {kMax, kMin}, {20, 30}, std::nullopt, {16, 0}},
      {{kMin, kMax}, {kMax, kMin}, {-10, 40}, Rect{5, 5, 30, 30}, {3, 4, 7, 4}},
      {{kMin, 0}, {kMax, 17}, {0, 0}, std::nullopt, {16, 0}},
      {{kMax, 17}, {kMin, 0}, {0, 0}, std::nullopt, {0, 2, 1, 4, 0, 3, 0, 6}},
      {{kMin, -7}, {kMax, 70}, {0, 0}, std::nullopt, {16, 0}},
      {{-5, kMin}, {60, kMax}, {0, 0}, std::nullopt, {7, 4}},
      {{60, kMax}, {-5, kMin}, {0, 0}, Rect{20, 0, 40, 20}, {0, 2}},
      {{kMax, kMax}, {kMin, kMin + 40}, {0, 0}, std::nullopt, {16, 0}},
      // Window coordinates beyond the int range on both sides.
      {{kMax, kMin}, {kMin, kMax}, {kMin + 20, kMax}, std::nullopt, {16, 0}},
      {{kMax, kMax}, {kMin, kMin}, {kMin + 20, kMin + 25}, std::nullopt, {3, 4}},
      {{kMin, kMin}, {kMax, kMax}, {kMax, kMax}, std::nullopt, {3, 5, 3, 5}},
      {{kMin, 10}, {kMax, 20}, {kMax, 0}, std::nullopt, {0, 16}},
      {{0, 0}, {kMax, kMax - 1}, {kMin + 20, kMin + 30}, std::nullopt, {16, 0}},
      // Lines that miss the page entirely.
      {{kMin, kMin}, {kMin, kMax}, {0, 0}, std::nullopt, {16, 0}, true},
      {{kMin, kMin}, {kMax, kMin}, {0, 0}, std::nullopt, {16, 0}, true},
      {{kMin, 100}, {kMax, 101}, {0, 0}, std::nullopt, {16, 0}, true},
  };
  for (std::size_t n = 0; n < cases.size(); ++n) {
    const ExtremeCase& c = cases[n];
    SCOPED_TRACE(::testing::Message() << "case " << n << ": " << c.from << " to " << c.to);
    Page page = black_page(40, 40);
    page.set_origin(c.origin);
    page.set_clip(c.clip);
    page.select_pen(dashed_pen(c.dashes));
    draw(page, c.from, c.to);
    // The sum needs 64 bits: kMin plus an origin of kMin + 20 is far below the int range, while
    // kMax plus the same origin is 19, on the page.
    const RefPoint a{std::int64_t{c.from.x} + c.origin.x, std::int64_t{c.from.y} + c.origin.y};
    const RefPoint b{std::int64_t{c.to.x} + c.origin.x, std::int64_t{c.to.y} + c.origin.y};
    const Bitmap expected = reference_page(40, 40, a, b, c.dashes, c.clip);
    // Looks at the reference picture, not the drawn one, so this checks the table itself: a case
    // whose line or dashes leave nothing visible must be marked as a miss.
    const bool hits =
        std::any_of(expected.data(), expected.data() + 40 * 40, [](Pixel p) { return p == kInk; });
    EXPECT_EQ(hits, !c.misses) << "the case does not test what it says";
    EXPECT_EQ(ascii_art(page.bitmap(), page.bitmap().bounds(), kInk),
              ascii_art(expected, expected.bounds(), kInk));
  }
}

TEST(Line, RandomExtremeLinesThroughThePage) {
  SeededRandom random;
  std::mt19937& rng = random.engine();
  // The full int range, so the difference between a far end and a point on the page may itself not
  // fit in an int.
  std::uniform_int_distribution<int> any(INT_MIN, INT_MAX);
  std::uniform_int_distribution<int> near(0, 31);
  const std::vector<std::vector<int>> arrays = {{16, 0}, {3, 4}, {0, 2, 1, 4, 0, 3, 0, 6}};
  for (int n = 0; n < 200; ++n) {
    // One end anywhere, the other on the page (origin 0), so the line crosses it.
    const Point far{any(rng), any(rng)};
    const Point on{near(rng), near(rng)};
    // Alternates the direction, so the dashes start either on the page or up to billions of steps
    // before it. With three dash arrays taken in turn, each array meets both directions.
    const bool outward = n % 2 == 0;
    const std::vector<int>& dashes = arrays[static_cast<std::size_t>(n) % arrays.size()];
    SCOPED_TRACE(::testing::Message() << "line " << n << ": " << far << " and " << on);
    Page page = black_page(32, 32);
    page.select_pen(dashed_pen(dashes));
    draw(page, outward ? on : far, outward ? far : on);
    const RefPoint rf{far.x, far.y}, ro{on.x, on.y};
    // The ends go in the same order as in the draw call, because the dash phase counts from the
    // first one.
    const Bitmap expected =
        reference_page(32, 32, outward ? ro : rf, outward ? rf : ro, dashes, std::nullopt);
    ASSERT_EQ(ascii_art(page.bitmap(), page.bitmap().bounds(), kInk),
              ascii_art(expected, expected.bounds(), kInk));
  }
}

}  // namespace
}  // namespace vesk::raster
