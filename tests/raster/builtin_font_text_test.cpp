// The built-in font scaled by whole pixels, and read from UTF-8.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/raster/coverage_colors.h"
#include "platform/raster/page.h"
#include "support/raster/pages.h"

namespace vesk::raster {
namespace {

// Draws the same text in two ways on pages prepared alike and compares the results pixel by pixel:
// scaled against unscaled, clipped against whole, UTF-8 against single bytes. The last test checks
// a table of blended colours by itself. The marker is neither the ink nor the cell colour, so a
// pixel that still holds it was not written by the text.
constexpr Pixel kMarker = 0x123456;

Page marked_page(int w, int h) {
  Page page(w, h);
  page.bitmap().fill(kMarker);
  page.set_text_color(0x00FFFF);        // yellow ink
  page.set_background_color(0x800000);  // dark blue cells
  return page;
}

// The sizes are compared first because std::equal reads as many pixels from b as a has. The rows
// are compared as one run, without padding between them.
bool same_pixels(const Bitmap& a, const Bitmap& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::equal(a.data(), a.data() + std::size_t(a.width()) * a.height(), b.data());
}

TEST(ScaledBuiltinFont, EveryPixelBecomesASharpSquare) {
  for (const int scale : {2, 3}) {
    Page small = marked_page(120, 40);
    const Rect one = small.text_out({3, 5}, "Wg8-.");
    Page large = marked_page(120 * scale, 40 * scale);
    large.select_font(Font::system(scale));
    // Position and font grow by the same factor, so each small pixel must become a square: at
    // scale 3, columns 9 to 11 all repeat small column 3.
    const Rect big = large.text_out({3 * scale, 5 * scale}, "Wg8-.");
    EXPECT_EQ(big,
              (Rect{one.left * scale, one.top * scale, one.right * scale, one.bottom * scale}));
    EXPECT_EQ(large.text_width("Wg8-."), small.text_width("Wg8-.") * scale);
    // The literal 16 also pins the height of the unscaled font, which a comparison of the two
    // pages would not.
    EXPECT_EQ(large.font().line_height(), 16 * scale);
    EXPECT_EQ(large.font().line_ascent(), small.font().line_ascent() * scale);
    for (int y = 0; y < large.bitmap().height(); ++y) {
      for (int x = 0; x < large.bitmap().width(); ++x) {
        ASSERT_EQ(large.bitmap().at(x, y), small.bitmap().at(x / scale, y / scale))
            << "scale " << scale << " at " << x << "," << y;
      }
    }
  }
}

TEST(ScaledBuiltinFont, ClipsAndAlignsLikeTheUnscaledFont) {
  Page whole = marked_page(100, 60);
  whole.select_font(Font::system(2));
  whole.set_text_align(kAlignRight | kAlignBaseline);
  whole.text_out({90, 40}, "Ab");
  Page clipped = marked_page(100, 60);
  clipped.select_font(Font::system(2));
  clipped.set_text_align(kAlignRight | kAlignBaseline);
  // The clip ends left of the text's right edge at 90 and lies inside its rows 16 to 47, so it
  // cuts glyphs rather than whole cells.
  const Rect clip{60, 20, 80, 30};
  clipped.set_clip(clip);
  // The result is the clipped part of the text's rectangle. At scale 2 the baseline at 40 has 24
  // rows above it and 8 below, together the 32 rows of a line.
  EXPECT_EQ(
      clipped.text_out({90, 40}, "Ab"),
      clip.intersected(Rect{90 - static_cast<int>(whole.text_width("Ab")), 40 - 24, 90, 40 + 8}));
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 100; ++x) {
      const Pixel want = clip.contains({x, y}) ? whole.bitmap().at(x, y) : kMarker;
      ASSERT_EQ(clipped.bitmap().at(x, y), want) << x << "," << y;
    }
  }
}

TEST(BuiltinFontUtf8, DrawsWhatWindows1252Draws) {
  // "é€ÿ" read from UTF-8 is the same picture as the three Windows-1252 bytes.
  Page bytes = marked_page(60, 20);
  bytes.text_out({1, 1}, "\xE9\x80\xFF");
  Page utf8 = marked_page(60, 20);
  // The euro sign is the telling one: its code point U+20AC differs from its byte 0x80, while the
  // other two characters have code points equal to their bytes.
  utf8.text_out({1, 1}, "\xC3\xA9\xE2\x82\xAC\xC3\xBF", TextEncoding::utf8);
  EXPECT_TRUE(same_pixels(utf8.bitmap(), bytes.bitmap()));
}

TEST(BuiltinFontUtf8, CharactersOutsideTheCodePageShowTheBox) {
  // π and a malformed byte (U+FFFD) have no byte: each draws the missing-glyph box.
  Page boxes = marked_page(60, 20);
  // Windows-1252 assigns no character to 0x81, so this byte gives the box to compare with.
  boxes.text_out({1, 1}, "a\x81\x81");
  Page utf8 = marked_page(60, 20);
  utf8.text_out({1, 1}, "a\xCF\x80\xFF", TextEncoding::utf8);
  EXPECT_TRUE(same_pixels(utf8.bitmap(), boxes.bitmap()));
  // Width counts characters, not bytes: the four UTF-8 bytes are three characters.
  EXPECT_EQ(utf8.text_width("a\xCF\x80\xFF", TextEncoding::utf8), boxes.text_width("a\x81\x81"));
}

TEST(CoverageColors, BlendsEachChannelAndRounds) {
  CoverageColors colors;
  const auto& p = colors.use(0xFF8000, 0x0000FF);
  EXPECT_EQ(p[0], 0x0000FFu);
  EXPECT_EQ(p[255], 0xFF8000u);
  // 128/255 of the way: red 0 -> 255 gives 128, green 0 -> 128 gives 64, blue 255 -> 0 gives 127.
  EXPECT_EQ(p[128], 0x80407Fu);
  // The reference p is not read after this second call, so the test does not depend on the first
  // table outliving it.
  const auto& q = colors.use(0x000000, 0xFFFFFF);
  EXPECT_EQ(q[1], 0xFEFEFEu);
}

}  // namespace
}  // namespace vesk::raster
