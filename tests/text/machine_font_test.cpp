// Fonts of the machine on a page, against FreeType's own rendering of the same glyphs at the
// places HarfBuzz gives them.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/raster/page.h"
#include "platform/text/machine_font.h"
#include "tests/text/reference_face.h"

namespace vesk::text {
namespace {

using raster::Page;
using raster::Pixel;
using raster::TextEncoding;

// Its three channels differ, so no grey of white text on black can equal it: a pixel that still
// holds it was not drawn.
constexpr Pixel kMarker = 0x123456;

// A helper that returns a value cannot use ASSERT, so a font that fails to open is recorded here
// and comes back null; callers assert on it before they use it. The families must be installed on
// the machine.
std::shared_ptr<MachineFont> open_font(const char* family, int height, int style = kRegular) {
  std::string reason;
  std::shared_ptr<MachineFont> font = MachineFont::open(family, height, style, reason);
  EXPECT_TRUE(font) << family << ": " << reason;
  return font;
}

// The same face opened by FreeType on its own.
using Reference = reference::ReferenceFace;

TEST(MachineFont, LineHeightIsThePixelHeightFreeTypeReports) {
  for (const char* family : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"}) {
    for (const int height : {1, 8, 13, 16, 17, 24, 100, 1024}) {
      std::shared_ptr<MachineFont> font = open_font(family, height);
      ASSERT_TRUE(font);
      EXPECT_EQ(font->line_height(), height) << family;
      const Reference reference(font->file(), font->em());
      // FreeType's metrics are in 64ths of a pixel. Adding 32 before the shift rounds to nearest,
      // adding 63 rounds up: 1050 (16.4 pixels) gives 16 as a height but 17 as an ascent.
      EXPECT_EQ((reference.face()->size->metrics.height + 32) >> 6, height) << family;
      EXPECT_EQ(font->ascent(), (reference.face()->size->metrics.ascender + 63) >> 6);
    }
  }
}

struct PixelCase {
  const char* family;
  int height;
  int style;
  const char* utf8;
};

const PixelCase kPixelCases[] = {
    {"DejaVu Sans", 16, kRegular, "cosine"},
    {"DejaVu Sans", 16, kRegular, "AVAWAY To fi"},  // kerning pairs
    {"DejaVu Serif", 24, kBold | kItalic, "Quid, jig?"},
    {"DejaVu Sans Mono", 13, kRegular, "x = 1;"},
    {"DejaVu Sans", 20, kRegular, "\xCE\xB1\xCE\xB2\xCE\xB3 \xD0\x96\xD0\xB8 \xC3\xA9\xC3\xA5"},
};

// The width is checked before drawing because the page size and the expected box are both computed
// from the reference's advance.
TEST(MachineFont, GlyphsAreFreeTypesOwnAtHarfBuzzsPlaces) {
  for (const PixelCase& c : kPixelCases) {
    SCOPED_TRACE(c.utf8);
    std::shared_ptr<MachineFont> font = open_font(c.family, c.height, c.style);
    ASSERT_TRUE(font);
    Reference reference(font->file(), font->em());
    std::int64_t advance = 0;
    const std::vector<Reference::Layer> layers = reference.layers(c.utf8, font->ascent(), &advance);
    ASSERT_EQ(font->width(c.utf8, TextEncoding::utf8), advance);

    // Ten spare pixels on each side of the text let a glyph drawn outside its box show up against
    // the marker.
    const int w = static_cast<int>(advance) + 20;
    const int h = c.height + 20;
    Page page(w, h);
    page.bitmap().fill(kMarker);
    page.select_font(raster::Font{nullptr, 0, 1, font});
    page.set_text_color(0xFFFFFF);
    page.set_background_color(0x000000);
    const raster::Rect box = page.text_out({10, 10}, c.utf8, TextEncoding::utf8);
    ASSERT_EQ(box, (raster::Rect{10, 10, 10 + static_cast<int>(advance), 10 + c.height}));

    // White on black: each channel of a pixel is its coverage, the most any glyph has there
    // (glyphs that overlap do not add up); nothing outside the box is touched.
    int inked = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const Pixel got = page.bitmap().at(x, y);
        if (!box.contains({x, y})) {
          ASSERT_EQ(got, kMarker) << x << "," << y;
          continue;
        }
        // Stays 0 where no glyph reaches, so such a pixel inside the box must be the black
        // background. Where coverages 100 and 180 overlap, 180 is expected, not 280.
        int most = 0;
        for (const Reference::Layer& l : layers) {
          // From page to glyph bitmap: the text starts at 10, so with a layer whose left is 3,
          // page column 15 is the bitmap's column 2.
          const int lx = x - 10 - l.left;
          const int ly = y - 10 - l.top;
          if (lx < 0 || ly < 0 || lx >= l.width || ly >= l.rows) continue;
          const int a = l.coverage[static_cast<std::size_t>(ly * l.width + lx)];
          most = std::max(most, a);
        }
        const auto a = static_cast<int>(got & 0xFF);
        // Multiplying by 0x010101 repeats the byte in each channel (0x80 becomes 0x808080), so
        // this fails if the channels differ.
        ASSERT_EQ(got, static_cast<Pixel>(a * 0x010101)) << x << "," << y;
        ASSERT_EQ(a, most) << "at " << x << "," << y;
        inked += a != 0;
      }
    }
    // Without this a blank page would pass if the reference layers were blank too.
    EXPECT_GT(inked, 10);
    // Drawn again, the string comes from its cached box, by the other way: the same pixels.
    std::vector<Pixel> first(page.bitmap().data(), page.bitmap().data() + w * h);
    // Wiping the first drawing keeps its pixels from satisfying the comparison if the second call
    // drew nothing.
    page.bitmap().fill(kMarker);
    page.text_out({10, 10}, c.utf8, TextEncoding::utf8);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), page.bitmap().data()));
  }
}

TEST(MachineFont, ColoursBlendFromTheBackgroundAndClippingCutsTheSamePixels) {
  std::shared_ptr<MachineFont> font = open_font("DejaVu Sans", 18);
  ASSERT_TRUE(font);
  // Each call draws on a fresh page, so the clipped and the whole drawing differ only by the clip;
  // nullopt means none.
  const auto draw = [&](std::optional<raster::Rect> clip) {
    Page page(120, 40);
    page.bitmap().fill(kMarker);
    page.select_font(raster::Font{nullptr, 0, 1, font});
    // Text colours are 0x00BBGGRR while pixels are 0x00RRGGBB, so these two become the pixels
    // 0xFF8000 and 0x000040 given to the blend table below.
    page.set_text_color(0x0080FF);        // orange
    page.set_background_color(0x400000);  // dark blue
    page.set_text_align(raster::kAlignCenter | raster::kAlignBaseline);
    page.set_clip(clip);
    page.text_out({60, 25}, "Wavy jig");
    return page;
  };
  const Page whole = draw(std::nullopt);
  const std::int64_t width = font->width("Wavy jig", TextEncoding::windows_1252);
  // Centred on x 60 with the baseline at y 25. The right edge is the left plus the width, not 60
  // plus half of it: a width of 71 gives 25 to 96, where halving twice would lose a column.
  const raster::Rect box{60 - static_cast<int>(width / 2), 25 - font->ascent(),
                         60 - static_cast<int>(width / 2) + static_cast<int>(width),
                         25 - font->ascent() + 18};
  raster::CoverageColors colors;
  const auto& blend = colors.use(0xFF8000, 0x000040);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 120; ++x) {
      const Pixel got = whole.bitmap().at(x, y);
      if (!box.contains({x, y})) {
        ASSERT_EQ(got, kMarker);
      } else {
        // Only membership is checked: a pixel in the box must be one of the blends of the two
        // colours, whichever its coverage.
        ASSERT_NE(std::find(blend.begin(), blend.end(), got), blend.end()) << x << "," << y;
      }
    }
  }
  // Each side is cut by a different amount, so swapped edges would show.
  const raster::Rect clip{box.left + 7, box.top + 3, box.right - 5, box.bottom - 4};
  const Page clipped = draw(clip);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 120; ++x) {
      ASSERT_EQ(clipped.bitmap().at(x, y),
                clip.contains({x, y}) ? whole.bitmap().at(x, y) : kMarker)
          << x << "," << y;
    }
  }
}

TEST(MachineFont, LongStringsDrawTheirVisiblePartOnly) {
  // Past the cached length the visible columns alone are drawn: the same pixels.
  std::shared_ptr<MachineFont> font = open_font("DejaVu Sans", 16);
  ASSERT_TRUE(font);
  std::string text;
  while (text.size() <= MachineFont::kCachedTextBytes) text += "jump over lazy dogs ";
  Page page(200, 20);
  page.select_font(raster::Font{nullptr, 0, 1, font});
  // Starting at -300 puts the text's columns 300 to 499 on the page, so column x here is compared
  // with x + 300 on the wide page.
  page.text_out({-300, 2}, text);
  // The first 100 characters shaped alone place their glyphs the same (no ligatures there);
  // they reach past the 500 columns compared.
  const std::string head = text.substr(0, 100);
  // If the head ended sooner, the wide page would lack letters that the long string has in the
  // compared columns.
  ASSERT_GT(font->width(head, TextEncoding::windows_1252), 500);
  Page wide(900, 20);
  wide.select_font(raster::Font{nullptr, 0, 1, font});
  wide.text_out({0, 2}, head);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 200; ++x) ASSERT_EQ(page.bitmap().at(x, y), wide.bitmap().at(x + 300, y));
  }
}

TEST(MachineFont, MissingCharactersComeFromAFallbackFontOrShowTheBox) {
  std::shared_ptr<MachineFont> font = open_font("DejaVu Sans", 20);
  ASSERT_TRUE(font);
  // U+1D400 (bold A of mathematics) is not in DejaVu Sans, but in fonts fontconfig orders after
  // it; U+E000 (private use) is in none: the face's own missing-glyph box.
  const std::vector<FontFile> fallbacks = fallback_fonts("DejaVu Sans", kRegular, 32);
  const auto covering = std::find_if(fallbacks.begin(), fallbacks.end(),
                                     [](const FontFile& f) { return f.covers(0x1D400); });
  ASSERT_NE(covering, fallbacks.end());
  // The fallback is opened at the main font's em, the size its glyphs are expected to have within
  // the text.
  Reference fallback(*covering, font->em());
  std::int64_t advance = 0;
  std::int64_t advance_64ths = 0;
  const std::vector<Reference::Layer> layers =
      fallback.layers("\xF0\x9D\x90\x80", font->ascent(), &advance, &advance_64ths);
  EXPECT_EQ(font->width("\xF0\x9D\x90\x80", TextEncoding::utf8), advance);

  Reference own(font->file(), font->em());
  std::int64_t box_advance = 0;
  own.layers("\xEE\x80\x80", font->ascent(), &box_advance);
  EXPECT_EQ(font->width("\xEE\x80\x80", TextEncoding::utf8), box_advance);
  // FreeType returns index 0 for a character the face lacks, which confirms that the width above
  // is that of the missing-glyph box.
  EXPECT_EQ(FT_Get_Char_Index(own.face(), 0xE000), 0u);
  // In the middle of a string the fallback glyph sits between the font's own.
  std::int64_t a = 0;
  std::int64_t a_64ths = 0;
  own.layers("a", font->ascent(), &a, &a_64ths);
  // The last letter is a separate literal because a hex escape takes every hex digit after it, and
  // "a" is one.
  const std::string mixed = std::string("a\xF0\x9D\x90\x80") + "a";
  // The advances are summed in 64ths and rounded once. With 790 for the letter and 900 for the
  // fallback, 2480 rounds to 39 pixels; rounding each first would give 12 + 12 + 14 = 38.
  EXPECT_EQ(font->width(mixed, TextEncoding::utf8), (2 * a_64ths + advance_64ths + 32) >> 6);
}

TEST(FontFiles, FamiliesAreFoundOnlyByTheirNames) {
  struct Case {
    const char* family;
    bool found;
  };
  const Case cases[] = {
      {"DejaVu Sans", true},      {"dejavu serif", true},
      {"DEJAVU SANS MONO", true}, {"sans", true},
      {"sans-serif", true},       {"serif", true},
      {"monospace", true},        {"Arial", false},  // a metric alias stands in: not the family
      {"No Such Family", false},  {"DejaVu", false},
  };
  for (const Case& c : cases) {
    std::string reason;
    const std::optional<FontFile> file = find_font(c.family, kRegular, reason);
    EXPECT_EQ(file.has_value(), c.found) << c.family;
    // The reason must be empty exactly when a file is found, so it is declared anew for each case.
    EXPECT_EQ(reason.empty(), c.found) << c.family << ": " << reason;
  }
  std::string reason;
  const std::optional<FontFile> bold = find_font("DejaVu Sans", kBold | kItalic, reason);
  ASSERT_TRUE(bold);
  // DejaVu Sans names its slanted faces Oblique, so asking for italic has to lead to that file.
  EXPECT_NE(bold->path.find("BoldOblique"), std::string::npos) << bold->path;
}

}  // namespace
}  // namespace vesk::text
