#include "platform/raster/font.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

namespace vesk::raster {
namespace {

// The text as the font draws it, '#' for ink and '_' on the baseline row, so a failure shows
// what the glyphs look like.
std::string ascii_art(const Font& font, std::string_view text) {
  std::string art;
  for (int y = 0; y < Font::height; ++y) {
    for (char c : text) {
      const Glyph& g = font.glyph(static_cast<unsigned char>(c));
      for (int x = 0; x < g.advance; ++x) {
        bool ink = (g.rows[y] >> x) & 1;
        art += ink ? '#' : (y == font.ascent ? '_' : '.');
      }
      art += '|';
    }
    art += '\n';
  }
  return art;
}

// Prints the text as drawn once, at the end of a test that failed, however many checks failed.
class ShowOnFailure {
 public:
  ShowOnFailure(const Font& font, std::string_view text) : art_(ascii_art(font, text)) {}
  ~ShowOnFailure() {
    if (::testing::Test::HasFailure()) std::cout << "as drawn:\n" << art_;
  }
  ShowOnFailure(const ShowOnFailure&) = delete;
  ShowOnFailure& operator=(const ShowOnFailure&) = delete;

 private:
  std::string art_;
};

bool has_ink(const Glyph& g) {
  for (std::uint16_t row : g.rows) {
    if (row != 0) return true;
  }
  return false;
}

// Rows [first, last) of a glyph that hold ink; first == last when there is none.
struct InkRows {
  int first = 0, last = 0;
};
InkRows ink_rows(const Glyph& g) {
  InkRows r;
  for (int y = 0; y < Font::height; ++y) {
    if (g.rows[y] == 0) continue;
    if (r.last == 0) r.first = y;
    r.last = y + 1;
  }
  return r;
}

const Glyph& glyph_of(const Font& font, int c) {
  return font.glyph(static_cast<unsigned char>(c));
}

std::string byte_name(int c) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", c);
  return text;
}

TEST(SystemFont, IsTheGeneratedTable) {
  Font font = Font::system();
  EXPECT_EQ(font.glyphs, &kSystemFontGlyphs);
  EXPECT_EQ(font.ascent, kSystemFontAscent);
  EXPECT_GT(font.ascent, 0);
  EXPECT_LT(font.ascent, Font::height);
  EXPECT_EQ(font, Font::system());
}

TEST(SystemFont, DigitsAreEightWideAndPunctuationNarrow) {
  Font font = Font::system();
  for (char d = '0'; d <= '9'; ++d) {
    EXPECT_EQ(font.glyph(d).advance, 8) << "digit " << d;
  }
  for (char c : {'-', '.'}) {
    EXPECT_LT(font.glyph(c).advance, 6) << "'" << c << "'";
    EXPECT_GT(font.glyph(c).advance, 0) << "'" << c << "'";
  }
}

// The demo's axis labels are drawn left of the vertical axis at column 320.
TEST(SystemFont, AxisLabelsEndLeftOfTheAxis) {
  struct Case {
    std::string_view text;
    int x;
  };
  constexpr int kAxis = 320;
  Font font = Font::system();
  for (const Case& c : {Case{"-0.25", 284}, Case{"0.00", 288}}) {
    EXPECT_LE(c.x + font.text_width(c.text), kAxis) << c.text << "\n" << ascii_art(font, c.text);
  }
}

TEST(SystemFont, InkStaysInsideEachCell) {
  Font font = Font::system();
  for (int c = 0; c < 256; ++c) {
    const Glyph& g = glyph_of(font, c);
    ASSERT_GE(g.advance, 1) << byte_name(c);
    ASSERT_LE(g.advance, 16) << byte_name(c);
    const std::uint32_t outside = ~((1u << g.advance) - 1u);
    for (int y = 0; y < Font::height; ++y) {
      EXPECT_EQ(g.rows[y] & outside, 0u) << byte_name(c) << " row " << y;
    }
  }
}

// Printable bytes all draw something; the spaces draw nothing but still advance.
TEST(SystemFont, PrintableBytesHaveInkAndSpacesDoNot) {
  Font font = Font::system();
  for (int c = 0; c < 256; ++c) {
    const bool space = c == 0x20 || c == 0xA0;  // no-break space looks like space
    EXPECT_EQ(has_ink(glyph_of(font, c)), !space) << byte_name(c);
  }
  EXPECT_GT(font.glyph(' ').advance, 0);
  EXPECT_EQ(font.glyph(0xA0).advance, font.glyph(' ').advance);
}

// Bytes that Windows-1252 leaves undefined draw like control bytes; the defined ones in the
// same range (0x80 is the euro sign) do not.
TEST(SystemFont, UndefinedBytesDrawLikeControlBytes) {
  Font font = Font::system();
  const Glyph& control = font.glyph(0x01);
  for (int c : {0x00, 0x09, 0x1F, 0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
    EXPECT_EQ(glyph_of(font, c).advance, control.advance) << byte_name(c);
    EXPECT_EQ(glyph_of(font, c).rows, control.rows) << byte_name(c);
  }
  for (int c : {0x80, 0x8A, 0x9F}) {
    EXPECT_NE(glyph_of(font, c).rows, control.rows) << byte_name(c);
  }
}

// Letters without descenders end on the row just above the baseline; descenders go below it;
// accents of capitals rise above the capitals' tops and still fit in the cell.
TEST(SystemFont, GlyphsSitOnTheBaseline) {
  Font font = Font::system();
  const ShowOnFailure show(font, "Hcosine \xC4\xC9gjpqy");

  const InkRows capital = ink_rows(font.glyph('H'));
  EXPECT_NE(font.glyph('H').rows[font.ascent - 1], 0);
  EXPECT_EQ(font.glyph('H').rows[font.ascent], 0);
  for (char c : std::string_view("Hcosine0x")) {
    EXPECT_EQ(ink_rows(font.glyph(c)).last, font.ascent) << "'" << c << "'";
  }
  for (char c : std::string_view("gjpqy")) {
    EXPECT_GT(ink_rows(font.glyph(c)).last, font.ascent) << "'" << c << "'";
  }
  for (int c : {0xC4, 0xC9, 0xC5}) {  // Ä, É, Å
    EXPECT_LT(ink_rows(glyph_of(font, c)).first, capital.first) << byte_name(c);
    EXPECT_EQ(ink_rows(glyph_of(font, c)).last, font.ascent) << byte_name(c);
  }
}

// A bold face: the stems of these letters are never a single pixel wide.
TEST(SystemFont, StemsAreBold) {
  Font font = Font::system();
  for (char c : std::string_view("HIlin1")) {
    int lone = 0;  // ink pixels with no ink left or right of them
    for (std::uint32_t row : font.glyph(c).rows)
      lone += std::popcount(row & ~(row << 1 | row >> 1));
    EXPECT_EQ(lone, 0) << "'" << c << "'\n" << ascii_art(font, {&c, 1});
  }
}

TEST(SystemFont, TextWidthAddsAdvances) {
  Font font = Font::system();
  EXPECT_EQ(font.text_width(""), 0);
  EXPECT_EQ(font.text_width("W"), font.glyph('W').advance);
  // High bytes are indexed as unsigned, and widths of pieces add up.
  const std::string_view pieces[] = {"-0.25", "\xC4\xC9", "cosine", std::string_view("\0\xFF", 2)};
  std::string all;
  std::int64_t sum = 0;
  for (std::string_view p : pieces) {
    all += p;
    sum += font.text_width(p);
  }
  EXPECT_EQ(font.text_width(all), sum);
  EXPECT_EQ(font.text_width("\xC9"), font.glyph(0xC9).advance);
  EXPECT_GT(font.text_width("\xC9"), font.text_width("."));
  // A long string is summed in full.
  const std::string text(std::size_t{1} << 20, 'W');
  EXPECT_EQ(font.text_width(text), std::int64_t{font.glyph('W').advance} << 20);
}

}  // namespace
}  // namespace vesk::raster
