#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/raster/page.h"
#include "support/raster/art.h"

namespace vesk::raster {
namespace {

using test::ascii_art;

constexpr ColorRef kRed = 0x000080;    // as the palette gives it: 0x00BBGGRR
constexpr Pixel kRedPixel = 0x800000;  // in the bitmap: 0x00RRGGBB
constexpr Pixel kGreen = 0x00FF00;     // what the page held before a fill
constexpr Pixel kBlue = 0x0000FF;

const std::map<Pixel, char> kLegend = {{kRedPixel, '#'}, {0, '.'}, {kGreen, ' '}};

Page green_page(int w, int h) {
  Page page(w, h);
  page.bitmap().fill(kGreen);
  return page;
}

TEST(Fill, SolidExcludesRightColumnAndBottomRow) {
  Page page = green_page(8, 6);
  page.fill_rect({1, 2, 5, 4}, Brush::solid(kRed));
  EXPECT_EQ(ascii_art(page.bitmap(), page.bitmap().bounds(), kLegend),
            "        \n"
            "        \n"
            " ####   \n"
            " ####   \n"
            "        \n"
            "        \n");
}

// Runs of every width from 1 past the short-run cases into the long ones, at every phase of a
// 16-byte store: exactly the run is filled, nothing before or after it.
TEST(Fill, SolidRunsOfEveryWidthFillExactlyTheirPixels) {
  for (int width = 1; width <= 40; ++width) {
    for (int left = 0; left < 4; ++left) {
      Page page = green_page(48, 5);
      page.fill_rect({left, 1, left + width, 4}, Brush::solid(kRed));
      for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 48; ++x) {
          const bool inside = y >= 1 && y < 4 && x >= left && x < left + width;
          ASSERT_EQ(page.bitmap().at(x, y), inside ? kRedPixel : kGreen)
              << "width " << width << ", left " << left << ", at " << x << "," << y;
        }
      }
    }
  }
}

TEST(Fill, EmptyAndInvertedRectsFillNothing) {
  for (const Rect r : {Rect{3, 3, 3, 6}, Rect{3, 3, 6, 3}, Rect{5, 5, 2, 2}, Rect{5, 2, 2, 5}}) {
    Page page = green_page(8, 8);
    page.fill_rect(r, Brush::solid(kRed));
    EXPECT_EQ(ascii_art(page.bitmap(), page.bitmap().bounds(), kLegend),
              ascii_art(green_page(8, 8).bitmap(), {0, 0, 8, 8}, kLegend))
        << r;
  }
}

TEST(Fill, OriginAndClip) {
  Page page = green_page(10, 8);
  page.set_origin({3, 2});
  page.set_clip(Rect{2, 1, 7, 5});
  page.fill_rect({-2, 0, 2, 10}, Brush::solid(kRed));  // window (1, 2) to (5, 12)
  EXPECT_EQ(ascii_art(page.bitmap(), page.bitmap().bounds(), kLegend),
            "          \n"
            "          \n"
            "  ###     \n"
            "  ###     \n"
            "  ###     \n"
            "          \n"
            "          \n"
            "          \n");
}

// Hatch lines in the brush colour, spaces in the page's background colour, on the window's
// 8-pixel grid: the same tile whatever the origin and wherever the rectangle starts.
TEST(Fill, HatchTiles) {
  struct Case {
    Hatch hatch;
    std::string tile;
  };
  const std::vector<Case> cases = {
      {Hatch::horizontal,
       "########\n........\n........\n........\n........\n........\n........\n........\n"},
      {Hatch::rising,
       ".......#\n......#.\n.....#..\n....#...\n...#....\n..#.....\n.#......\n#.......\n"},
      {Hatch::falling,
       "#.......\n.#......\n..#.....\n...#....\n....#...\n.....#..\n......#.\n.......#\n"},
      {Hatch::cross,
       "########\n#.......\n#.......\n#.......\n#.......\n#.......\n#.......\n#.......\n"},
      {Hatch::diagonal_cross,
       "#......#\n.#....#.\n..#..#..\n...##...\n...##...\n..#..#..\n.#....#.\n#......#\n"},
  };
  const std::map<Pixel, char> legend = {{kRedPixel, '#'}, {kBlue, '.'}};
  for (const Case& c : cases) {
    for (const Point origin : {Point{0, 0}, Point{3, 5}, Point{-11, 7}}) {
      SCOPED_TRACE(::testing::Message()
                   << "hatch " << static_cast<int>(c.hatch) << ", origin " << origin);
      Page page = green_page(24, 24);
      page.set_background_color(0xFF0000);  // blue
      page.set_origin(origin);
      page.fill_rect(page.to_logical(Rect{1, 2, 24, 24}), Brush::hatched(c.hatch, kRed));
      EXPECT_EQ(ascii_art(page.bitmap(), {8, 8, 16, 16}, legend), c.tile);
      EXPECT_EQ(ascii_art(page.bitmap(), {16, 16, 24, 24}, legend), c.tile);
    }
  }
}

// "Pattern 9": 0 bits take the text colour (red), 1 bits the background colour (black).
TEST(Fill, PatternPairsShiftByTwo) {
  Page page = green_page(16, 8);
  page.set_text_color(kRed);
  page.set_background_color(0);
  page.fill_rect({0, 0, 16, 8}, Brush::pattern({0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC}));
  EXPECT_EQ(ascii_art(page.bitmap(), page.bitmap().bounds(), kLegend),
            "##..##..##..##..\n"
            "..##..##..##..##\n"
            "##..##..##..##..\n"
            "..##..##..##..##\n"
            "##..##..##..##..\n"
            "..##..##..##..##\n"
            "##..##..##..##..\n"
            "..##..##..##..##\n");
}

// A pattern filled at (3, 3)-(11, 11) shows the window's grid, not one starting at the corner,
// and a non-zero origin does not move that grid.
TEST(Fill, PatternAlignedToWindowGrid) {
  const std::string expected =
      "            \n"
      "            \n"
      "            \n"
      "   ..###... \n"
      "   .###.... \n"
      "   ###..... \n"
      "   ##.....# \n"
      "   #.....## \n"
      "   .....### \n"
      "   ....###. \n"
      "   ...###.. \n"
      "            \n";
  const Brush thick_rising = Brush::pattern({0x1F, 0x3E, 0x7C, 0xF8, 0xF1, 0xE3, 0xC7, 0x8F});
  for (const Point origin : {Point{0, 0}, Point{5, 2}, Point{-3, -9}}) {
    SCOPED_TRACE(::testing::Message() << "origin " << origin);
    Page page = green_page(12, 12);
    page.set_text_color(kRed);
    page.set_background_color(0);
    page.set_origin(origin);
    page.fill_rect({3 - origin.x, 3 - origin.y, 11 - origin.x, 11 - origin.y}, thick_rising);
    EXPECT_EQ(ascii_art(page.bitmap(), page.bitmap().bounds(), kLegend), expected);
  }
}

// Wide and odd-sized areas: every pixel takes tile (x mod 8, y mod 8).
TEST(Fill, PatternEveryPixelFromWindowPosition) {
  const std::array<std::uint8_t, 8> rows = {0x01, 0x82, 0x44, 0x28, 0x10, 0x28, 0x44, 0x83};
  for (const Rect area :
       {Rect{0, 0, 77, 3}, Rect{5, 1, 6, 40}, Rect{13, 9, 70, 38}, Rect{0, 3, 77, 41}}) {
    Page page = green_page(77, 41);
    page.set_text_color(kRed);
    page.set_background_color(0);
    page.fill_rect(area, Brush::pattern(rows));
    for (int y = 0; y < 41; ++y) {
      for (int x = 0; x < 77; ++x) {
        const bool zero = ((rows[static_cast<std::size_t>(y % 8)] >> (7 - x % 8)) & 1) == 0;
        const Pixel want = !area.contains({x, y}) ? kGreen : zero ? kRedPixel : 0;
        ASSERT_EQ(page.bitmap().at(x, y), want) << area << " at " << Point{x, y};
      }
    }
  }
}

struct ExtremeFill {
  Rect rect;
  Point origin;
  std::optional<Rect> clip;
};

// Any int rectangle through any origin fills exactly the window pixels that it covers.
TEST(Fill, ExtremeRectanglesFillExactlyWhatTheyCover) {
  constexpr int kMin = INT_MIN, kMax = INT_MAX;
  const std::vector<ExtremeFill> cases = {
      {{kMin, kMin, kMax, kMax}, {0, 0}, std::nullopt},
      {{kMin, kMin, kMax, kMax}, {kMax, kMax}, std::nullopt},  // window left -1
      {{kMin, kMin, kMax, kMax}, {kMin, kMin}, std::nullopt},  // window right -1
      {{kMin, kMin, kMax, kMax}, {kMin + 9, kMin + 5}, Rect{2, 1, 20, 20}},
      {{kMax - 5, kMax - 3, kMax, kMax}, {kMin + 10, kMin + 10}, std::nullopt},
      {{kMax - 5, kMax - 3, kMax, kMax}, {0, 0}, std::nullopt},
      {{kMax - 5, kMax - 3, kMax, kMax}, {kMax, kMax}, std::nullopt},  // beyond the int range
      {{kMin, kMin, kMin + 7, kMin + 4}, {kMax, kMax}, std::nullopt},
      {{kMin, kMin, kMin + 7, kMin + 4}, {kMin, kMin}, std::nullopt},  // below the int range
      {{kMin, 3, kMax, 4}, {5, 0}, Rect{kMin, kMin, kMax, kMax}},
      {{3, kMin, 4, kMax}, {0, 5}, Rect{kMax, kMax, kMin, kMin}},  // inverted clip
      {{kMax, kMax, kMin, kMin}, {0, 0}, std::nullopt},            // inverted rectangle
  };
  for (std::size_t n = 0; n < cases.size(); ++n) {
    const ExtremeFill& c = cases[n];
    SCOPED_TRACE(::testing::Message() << "case " << n << ": " << c.rect << ", origin " << c.origin);
    for (const Brush& brush :
         {Brush::solid(kRed), Brush::hatched(Hatch::cross, kRed), Brush::pattern({})}) {
      Page page = green_page(24, 16);
      page.set_text_color(kRed);     // the all-zero pattern paints the text colour
      page.set_background_color(0);  // hatch spaces
      page.set_origin(c.origin);
      page.set_clip(c.clip);
      page.fill_rect(c.rect, brush);
      Bitmap expected(24, 16);
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
          const std::int64_t lx = std::int64_t{x} - c.origin.x, ly = std::int64_t{y} - c.origin.y;
          const bool covered = lx >= c.rect.left && lx < c.rect.right && ly >= c.rect.top &&
                               ly < c.rect.bottom && (!c.clip || c.clip->contains({x, y}));
          const bool line = brush.kind != Brush::Kind::hatch || x % 8 == 0 || y % 8 == 0;
          expected.set(x, y, !covered ? kGreen : line ? kRedPixel : 0);
        }
      }
      EXPECT_EQ(ascii_art(page.bitmap(), page.bitmap().bounds(), kLegend),
                ascii_art(expected, expected.bounds(), kLegend));
    }
  }
}

}  // namespace
}  // namespace vesk::raster
