// Flood fills: bounded by the border colour, 4-connected, clipped, and pixels round the seed.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "platform/raster/shapes.h"
#include "support/raster/art.h"

namespace vesk::raster {
namespace {

using test::ascii_art;

// Red 0x80 as a ColorRef (0x00BBGGRR) and, on the next line, as the stored pixel (0x00RRGGBB).
// Fills are given the first and checked against the second, so the two must change together.
constexpr ColorRef kRed = 0x000080;
constexpr Pixel kRedPixel = 0x800000;
constexpr Pixel kBorder = 0xFFFFFF;
constexpr Pixel kOther = 0x0000FF;
const std::map<Pixel, char> kLegend = {{kBorder, '#'}, {kRedPixel, 'o'}, {0, '.'}, {kOther, '+'}};

// A page drawn from art: '#' border, '+' another colour, '.' black.
Page page_from(const std::vector<std::string>& rows) {
  // The first row sets the width, so there must be at least one row and none may be shorter than
  // the first.
  Page page(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < page.bitmap().height(); ++y)
    for (int x = 0; x < page.bitmap().width(); ++x) {
      // Characters other than '#' and '+' give 0, so an 'o' in a starting picture would become
      // black, not red.
      const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      page.bitmap().set(x, y, c == '#' ? kBorder : c == '+' ? kOther : 0);
    }
  return page;
}

std::string art_of(const std::vector<std::string>& rows) {
  std::string out;
  // Each row ends in a newline to match the layout of ascii_art, since the two strings are
  // compared whole.
  for (const auto& r : rows) out += r + "\n";
  return out;
}

struct Case {
  const char* name;
  std::vector<std::string> before;
  Point seed;
  std::vector<std::string> after;
};

TEST(FloodFill, FillsUpToTheBorderOnly) {
  const Case cases[] = {
      {"box with other colours inside",
       {"........", ".######.", ".#.+..#.", ".#..+.#.", ".######.", "........"},
       {2, 2},
       {"........", ".######.", ".#oooo#.", ".#oooo#.", ".######.", "........"}},
      // An 8-connected diamond: its pixels touch only at corners, which a fill moving up, down,
      // left and right cannot pass.
      {"diagonal border holds",
       {".........", "....#....", "...#.#...", "..#...#..", ".#.....#.", "..#...#..", "...#.#...",
        "....#....", "........."},
       {4, 4},
       {".........", "....#....", "...#o#...", "..#ooo#..", ".#ooooo#.", "..#ooo#..", "...#o#...",
        "....#....", "........."}},
      {"a gap of one pixel in a straight border lets the fill out",
       {"......", ".##.#.", ".#..#.", ".####.", "......"},
       {2, 2},
       {"oooooo", "o##o#o", "o#oo#o", "o####o", "oooooo"}},
      {"seed on the border fills nothing",
       {"....", ".##.", "...."},
       {1, 1},
       {"....", ".##.", "...."}},
      {"seed outside the page fills nothing", {"....", "...."}, {9, 0}, {"....", "...."}},
  };
  for (const Case& c : cases) {
    Page page = page_from(c.before);
    // No origin is set here, so the seeds are bitmap positions. The border is passed as a
    // ColorRef, hence the conversion from the pixel constant.
    flood_fill(page, c.seed, colorref_from_pixel(kBorder), Brush::solid(kRed));
    EXPECT_EQ(ascii_art(page.bitmap(), page.bitmap().bounds(), kLegend), art_of(c.after)) << c.name;
  }
}

TEST(FloodFill, ABrushInTheBorderColourDoesNotChangeTheArea) {
  // A hatch whose lines are the border colour: the area is found before any pixel is painted.
  Page page = page_from(
      {"..........", ".########.", ".#......#.", ".#......#.", ".########.", ".........."});
  // The seed lies in the 6 by 2 interior (columns 2 to 7, rows 2 and 3). Hatch lines painted there
  // look just like border, so a fill that searched while it painted could be misled by its own
  // output.
  flood_fill(page, {3, 2}, colorref_from_pixel(kBorder),
             Brush::hatched(Hatch::cross, colorref_from_pixel(kBorder)));
  for (int x = 0; x < 10; ++x) EXPECT_EQ(page.bitmap().at(x, 0), 0u) << x;  // outside untouched
}

TEST(FloodFill, StaysInTheClipAndTakesLogicalSeeds) {
  Page page(20, 20);
  page.set_clip(Rect{5, 6, 15, 12});
  page.set_origin({5, 6});
  // Logical (0, 0) plus the origin is window (5, 6), the clip's top left corner. No pixel has the
  // border colour, so the clip alone bounds the fill.
  flood_fill(page, {0, 0}, colorref_from_pixel(kBorder), Brush::solid(kRed));
  int red = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool in = Rect{5, 6, 15, 12}.contains({x, y});
      EXPECT_EQ(page.bitmap().at(x, y), in ? kRedPixel : 0u) << x << ", " << y;
      // Counts the expected pixels: 10 columns by 6 rows make 60, since right and bottom are
      // exclusive.
      red += in;
    }
  EXPECT_EQ(red, 60);
  for (Point far : {Point{INT_MAX, INT_MAX}, Point{INT_MIN, 3}, Point{-6, -7}}) {
    Page other(8, 8);
    flood_fill(other, far, colorref_from_pixel(kBorder), Brush::solid(kRed));
    EXPECT_EQ(other.bitmap().at(0, 0), 0u);
  }
}

TEST(FloodFill, PatternsLieOnTheWindowGrid) {
  Page page(24, 24);
  page.set_text_color(kRed);
  page.set_background_color(0x000000);
  page.set_origin({3, 1});
  const std::array<std::uint8_t, 8> rows{0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC};
  flood_fill(page, {0, 0}, colorref_from_pixel(kBorder), Brush::pattern(rows));
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      // Bit 7 is the leftmost column, and x and y are window positions, so the origin (3, 1) does
      // not shift the pattern. Row 0 is 0x33, binary 00110011: columns 0 and 1 are zero bits and
      // take the text colour, columns 2 and 3 are one bits and take the background.
      const bool one = (rows[y & 7] >> (7 - (x & 7))) & 1;
      ASSERT_EQ(page.bitmap().at(x, y), one ? 0u : kRedPixel) << x << ", " << y;
    }
}

}  // namespace
}  // namespace vesk::raster
