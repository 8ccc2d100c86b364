// Text placement, opaque cells and clipping, with a small synthetic font so that the expected
// pictures do not depend on the real one.

#include <gtest/gtest.h>

#include <algorithm>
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

constexpr ColorRef kRed = 0x0000FF;
constexpr Pixel kInk = 0xFF0000;
constexpr ColorRef kBlue = 0xFF0000;
constexpr Pixel kCell = 0x0000FF;
constexpr Pixel kGreen = 0x00FF00;  // what the page held before
constexpr int kAscent = 12;

const std::map<Pixel, char> kLegend = {{kInk, '#'}, {kCell, '.'}, {kGreen, ' '}};

// 'I' 2 wide, ink in column 0; 'L' 4 wide, column 0 and the bottom row; 'T' 3 wide, top bar and
// stem; 'W' 20 wide, wider than the 16 columns a glyph row holds: ink across the top row and in
// column 15 of the bottom row; ' ' 3 wide, no ink. Everything else is 0 wide.
const std::array<Glyph, 256>& synthetic_glyphs() {
  static const std::array<Glyph, 256> table = [] {
    std::array<Glyph, 256> t{};
    Glyph& i = t['I'];
    i.advance = 2;
    i.rows.fill(0b1);
    Glyph& l = t['L'];
    l.advance = 4;
    l.rows.fill(0b1);
    l.rows[15] = 0b1111;
    Glyph& tee = t['T'];
    tee.advance = 3;
    tee.rows.fill(0b010);
    tee.rows[0] = 0b111;
    Glyph& w = t['W'];
    w.advance = 20;
    w.rows[0] = 0xFFFF;
    w.rows[15] = 0x8000;
    t[' '].advance = 3;
    return t;
  }();
  return table;
}

Font synthetic_font() {
  return Font{&synthetic_glyphs(), kAscent};
}

Page text_page(int w, int h) {
  Page page(w, h);
  page.bitmap().fill(kGreen);
  page.select_font(synthetic_font());
  page.set_text_color(kRed);
  page.set_background_color(kBlue);
  return page;
}

std::int64_t width_of(const std::string& text) {
  std::int64_t w = 0;
  for (const char c : text) w += synthetic_glyphs()[static_cast<unsigned char>(c)].advance;
  return w;
}

int changed(const Bitmap& b) {
  return static_cast<int>(std::count_if(b.data(), b.data() + b.width() * b.height(),
                                        [](Pixel p) { return p != kGreen; }));
}

const std::string kBoxIL =
    "#.#...\n#.#...\n#.#...\n#.#...\n#.#...\n#.#...\n#.#...\n#.#...\n"
    "#.#...\n#.#...\n#.#...\n#.#...\n#.#...\n#.#...\n#.#...\n#.####\n";

TEST(Text, AllNineFlagWordsPlaceTheBox) {
  struct Case {
    unsigned flags;
    Point top_left;  // of the 6 x 16 box of "IL" drawn at (20, 30)
  };
  const std::vector<Case> cases = {
      {kAlignLeft | kAlignTop, {20, 30}},
      {kAlignRight | kAlignTop, {14, 30}},
      {kAlignCenter | kAlignTop, {17, 30}},
      {kAlignLeft | kAlignBottom, {20, 14}},
      {kAlignRight | kAlignBottom, {14, 14}},
      {kAlignCenter | kAlignBottom, {17, 14}},
      {kAlignLeft | kAlignBaseline, {20, 18}},
      {kAlignRight | kAlignBaseline, {14, 18}},
      {kAlignCenter | kAlignBaseline, {17, 18}},
      {1, {20, 30}},   // the update-position bit is ignored
      {4, {20, 30}},   // not a horizontal flag word: left
      {16, {20, 30}},  // not a vertical flag word: top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "flags " << c.flags);
    Page page = text_page(48, 48);
    page.set_text_align(c.flags);
    page.move_to({3, 4});
    page.text_out({20, 30}, "IL");
    const Point at = c.top_left;
    EXPECT_EQ(ascii_art(page.bitmap(), {at.x, at.y, at.x + 6, at.y + 16}, kLegend), kBoxIL);
    EXPECT_EQ(changed(page.bitmap()), 6 * 16);  // nothing outside the box
    EXPECT_EQ(page.current_position(), (Point{3, 4}));
  }
}

TEST(Text, CentreOfOddWidthRoundsLeft) {
  Page page = text_page(16, 16);
  page.set_text_align(kAlignCenter);
  page.text_out({6, 0}, "LIT");  // 9 wide: starts at 6 - 4
  EXPECT_EQ(ascii_art(page.bitmap(), {0, 0, 16, 3}, kLegend),
            "  #...#.###     \n"
            "  #...#..#.     \n"
            "  #...#..#.     \n");
}

TEST(Text, CellsWiderThanGlyphRowsAreBackground) {
  Page page = text_page(24, 16);
  page.text_out({1, 0}, "W");
  EXPECT_EQ(ascii_art(page.bitmap(), {0, 0, 24, 16}, kLegend).substr(0, 25 * 2),
            " ################....   \n"
            " ....................   \n");
  EXPECT_EQ(ascii_art(page.bitmap(), {0, 15, 24, 16}, kLegend), " ...............#....   \n");
  EXPECT_EQ(changed(page.bitmap()), 20 * 16);
}

TEST(Text, OriginAndClip) {
  Page page = text_page(24, 32);
  page.set_origin({10, 20});
  page.set_clip(Rect{12, 22, 20, 30});
  page.text_out({0, 0}, "ILT");  // box at window (10, 20) to (19, 36)
  EXPECT_EQ(ascii_art(page.bitmap(), {8, 20, 22, 32}, kLegend),
            "              \n"
            "              \n"
            "    #....#.   \n"
            "    #....#.   \n"
            "    #....#.   \n"
            "    #....#.   \n"
            "    #....#.   \n"
            "    #....#.   \n"
            "    #....#.   \n"
            "    #....#.   \n"
            "              \n"
            "              \n");
  EXPECT_EQ(changed(page.bitmap()), 7 * 8);
}

TEST(Text, NothingToDraw) {
  Page page = text_page(8, 16);
  page.text_out({0, 0}, "");
  page.text_out({0, 0}, "abc");  // zero-width glyphs
  page.select_font(Font{});      // no glyph table
  page.text_out({0, 0}, "IL");
  EXPECT_EQ(changed(page.bitmap()), 0);
}

// Glyphs once drawn are kept as pixels: a new text or background colour, another font, or a
// copied page must still draw what they say.
TEST(Text, ColourAndFontChangesTakeEffect) {
  static const std::array<Glyph, 256> other = [] {
    std::array<Glyph, 256> t{};
    t['I'].advance = 2;
    t['I'].rows.fill(0b10);  // ink in column 1 instead of 0
    return t;
  }();
  const std::map<Pixel, char> legend = {
      {kInk, 'R'}, {kCell, 'b'}, {0x00FF00, 'g'}, {0x000000, 'k'}, {0xFFFFFF, 'w'}};
  Page page = text_page(2, 16);
  const auto top_row = [&](const Page& p) { return ascii_art(p.bitmap(), {0, 0, 2, 1}, legend); };
  page.text_out({0, 0}, "I");
  EXPECT_EQ(top_row(page), "Rb\n");
  page.set_text_color(0x00FF00);
  page.text_out({0, 0}, "I");
  EXPECT_EQ(top_row(page), "gb\n");
  page.set_background_color(0xFFFFFF);
  page.text_out({0, 0}, "I");
  EXPECT_EQ(top_row(page), "gw\n");
  page.select_font(Font{&other, kAscent});
  page.text_out({0, 0}, "I");
  EXPECT_EQ(top_row(page), "wg\n");

  Page copy = page;
  copy.set_text_color(0);
  copy.text_out({0, 0}, "I");
  EXPECT_EQ(top_row(copy), "wk\n");
  page.select_font(synthetic_font());
  page.text_out({0, 0}, "I");  // the original keeps its own colours
  EXPECT_EQ(top_row(page), "gw\n");
  copy = page;
  copy.text_out({0, 0}, "I");
  EXPECT_EQ(top_row(copy), "gw\n");
}

// The box of `text` with its top-left corner at (left, top), as the cells paint it: ink,
// background, or nothing (outside the box).
std::optional<Pixel> reference_pixel(const std::string& text, std::int64_t left, std::int64_t top,
                                     std::int64_t x, std::int64_t y) {
  if (y < top || y >= top + Font::height) return std::nullopt;
  std::int64_t cell = left;
  for (const char c : text) {
    const Glyph& g = synthetic_glyphs()[static_cast<unsigned char>(c)];
    if (x >= cell && x < cell + g.advance) {
      const std::int64_t column = x - cell;
      const bool ink = column < 16 && ((g.rows[static_cast<std::size_t>(y - top)] >> column) & 1);
      return ink ? kInk : kCell;
    }
    cell += g.advance;
  }
  return std::nullopt;
}

TEST(Text, ExtremeCoordinatesDrawWhatFallsInside) {
  constexpr int kMin = INT_MIN, kMax = INT_MAX;
  struct Case {
    Point at;
    Point origin;
    unsigned flags;
    std::string text;
    std::optional<Rect> clip;
    bool draws;  // whether any of the box falls on the page
  };
  const std::string long_text(200, 'W');  // 4000 wide
  const std::vector<Case> cases = {
      {{kMax, kMax}, {kMin, kMin}, kAlignLeft, "ILTW", std::nullopt, true},  // box at (-1, -1)
      {{kMax, kMax}, {kMin + 5, kMin + 3}, kAlignRight | kAlignBottom, "ILTW", std::nullopt, true},
      {{kMin, kMin}, {kMax, kMax}, kAlignCenter | kAlignBaseline, "WLTIW", std::nullopt, true},
      {{kMax, 0}, {0, 0}, kAlignRight, "ILT", std::nullopt, false},         // far right of the page
      {{kMin, 0}, {0, 0}, kAlignLeft, long_text, std::nullopt, false},      // ends far left of it
      {{kMin, 0}, {kMax, 2}, kAlignCenter, long_text, std::nullopt, true},  // centre at -1
      {{kMax, kMin},
       {kMin + 3000, kMax},
       kAlignRight | kAlignBaseline,
       long_text,
       Rect{3, 2, 30, 9},
       true},
      {{kMax, kMax}, {kMax, kMax}, kAlignLeft, long_text, std::nullopt, false},  // beyond the int
                                                                                 // range
      {{kMin, kMin}, {kMin, kMin}, kAlignRight, long_text, std::nullopt, false},
  };
  for (std::size_t n = 0; n < cases.size(); ++n) {
    const Case& c = cases[n];
    SCOPED_TRACE(::testing::Message() << "case " << n);
    Page page = text_page(32, 24);
    page.set_origin(c.origin);
    page.set_clip(c.clip);
    page.set_text_align(c.flags);
    page.text_out(c.at, c.text);

    const std::int64_t width = width_of(c.text);
    std::int64_t left = std::int64_t{c.at.x} + c.origin.x;
    std::int64_t top = std::int64_t{c.at.y} + c.origin.y;
    if ((c.flags & 6) == kAlignCenter) left -= width / 2;
    if ((c.flags & 6) == kAlignRight) left -= width;
    if ((c.flags & 24) == kAlignBottom) top -= 16;
    if ((c.flags & 24) == kAlignBaseline) top -= kAscent;
    Bitmap expected(32, 24);
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 32; ++x) {
        const auto p = reference_pixel(c.text, left, top, x, y);
        const bool clipped = c.clip && !c.clip->contains({x, y});
        expected.set(x, y, p && !clipped ? *p : kGreen);
      }
    }
    EXPECT_EQ(ascii_art(page.bitmap(), page.bitmap().bounds(), kLegend),
              ascii_art(expected, expected.bounds(), kLegend));
    EXPECT_EQ(changed(page.bitmap()) > 0, c.draws) << "the case does not test what it says";
  }
}

}  // namespace
}  // namespace vesk::raster
