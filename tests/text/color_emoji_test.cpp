// Emoji in fonts of the machine: from the machine's colour emoji font, a sequence (skin tone,
// flag, joined family, keycap) as one glyph, drawn in its own colours over the box.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/raster/page.h"
#include "platform/text/machine_font.h"

namespace vesk::text {
namespace {

using raster::Page;
using raster::Pixel;
using raster::TextEncoding;

// Its three bytes differ, so it is neither grey nor equal to any ink or background used here: a
// pixel that still holds it was not drawn.
constexpr Pixel kMarker = 0x123456;

// A helper that returns a value cannot use ASSERT, so a failed open is only recorded here and the
// caller must check the pointer before using it.
std::shared_ptr<MachineFont> open_font(const char* family, int height) {
  std::string reason;
  std::shared_ptr<MachineFont> font = MachineFont::open(family, height, kRegular, reason);
  EXPECT_TRUE(font) << family << ": " << reason;
  return font;
}

struct Drawn {
  Page page;
  raster::Rect box;
};

// Draws the text at (10, 10) on a page with 10 spare pixels on each side, so that drawing outside
// the box would show. The box is the one text_out returns, in page coordinates.
Drawn draw(const std::shared_ptr<MachineFont>& font, const std::string& utf8, Pixel ink = 0xFFFFFF,
           Pixel background = 0x000000, std::optional<raster::Rect> clip = std::nullopt) {
  const auto width = static_cast<int>(font->width(utf8, TextEncoding::utf8));
  Drawn d{Page(width + 20, font->line_height() + 20), {}};
  // The whole bitmap is marked before the clip is set, so what the clip holds back still shows the
  // marker.
  d.page.bitmap().fill(kMarker);
  d.page.select_font(raster::Font{nullptr, 0, 1, font});
  d.page.set_text_color(ink);
  d.page.set_background_color(background);
  d.page.set_clip(clip);
  d.box = d.page.text_out({10, 10}, utf8, TextEncoding::utf8);
  return d;
}

// True when all three colour bytes are equal: 0x808080 is grey, 0x0000FF is not. White ink blended
// over black stays grey, so in such a drawing any other pixel got its colour from the font.
bool grey(Pixel p) {
  return (p & 0xFF) == ((p >> 8) & 0xFF) && (p & 0xFF) == ((p >> 16) & 0xFF);
}

const char* const kEmoji[] = {
    "\U0001F389",                            // party popper
    "\U0001F44D\U0001F3FD",                  // thumbs up, medium skin tone
    "\U0001F1EB\U0001F1F7",                  // the flag of France
    "\U0001F469\U0001F3FD\u200D\U0001F4BB",  // a technologist, toned and joined
    "1\uFE0F\u20E3",                         // keycap 1
    "\u26A1",                                // drawn as an emoji though DejaVu has it
    "\u263A\uFE0F",                          // asked for as an emoji
};

TEST(ColorEmoji, EachSequenceIsOneGlyphDrawnInColour) {
  ASSERT_TRUE(emoji_font()) << "no colour emoji font is installed";
  std::shared_ptr<MachineFont> font = open_font("DejaVu Sans", 48);
  ASSERT_TRUE(font);
  // The width of a single-character emoji is the yardstick for the sequences below. A flag drawn
  // as two boxes would come out about twice as wide.
  const std::int64_t one = font->width("\U0001F389", TextEncoding::utf8);
  EXPECT_GT(one, 30);
  for (const char* emoji : kEmoji) {
    SCOPED_TRACE(emoji);
    const std::vector<MachineFont::Placed> glyphs = font->placed(emoji, TextEncoding::utf8);
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_TRUE(font->face_has_color(glyphs[0].face));
    // One emoji wide, not one box per character.
    EXPECT_NEAR(font->width(emoji, TextEncoding::utf8), one, 2);

    const Drawn d = draw(font, emoji);
    std::set<Pixel> colours;
    int chroma = 0;
    for (int y = d.box.top; y < d.box.bottom; ++y) {
      for (int x = d.box.left; x < d.box.right; ++x) {
        colours.insert(d.page.bitmap().at(x, y));
        chroma += !grey(d.page.bitmap().at(x, y));
      }
    }
    // Smoothed edges of plain white text could also give more than 20 shades, so the count of
    // pixels that are not grey is what proves colour.
    EXPECT_GT(colours.size(), 20u);
    EXPECT_GT(chroma, 100);
  }
}

// The reverse of two entries in kEmoji: U+263A without a selector, and U+26A1 with the text
// selector U+FE0E, must come from a face without colour.
TEST(ColorEmoji, TextPresentationStaysInTheTextColour) {
  std::shared_ptr<MachineFont> font = open_font("DejaVu Sans", 32);
  ASSERT_TRUE(font);
  for (const char* text : {"\u263A", "\u26A1\uFE0E"}) {
    SCOPED_TRACE(text);
    const std::vector<MachineFont::Placed> glyphs = font->placed(text, TextEncoding::utf8);
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_FALSE(font->face_has_color(glyphs[0].face));
    const Drawn d = draw(font, text);
    int inked = 0;
    for (int y = d.box.top; y < d.box.bottom; ++y) {
      for (int x = d.box.left; x < d.box.right; ++x) {
        ASSERT_TRUE(grey(d.page.bitmap().at(x, y))) << x << "," << y;
        inked += d.page.bitmap().at(x, y) != 0;
      }
    }
    // An empty box would pass the grey check as well, so some ink is required.
    EXPECT_GT(inked, 20);
  }
}

// Draws one string three times, changing only the ink and then only the background, and sorts the
// emoji's pixels by how they react to each change.
TEST(ColorEmoji, ColoursBlendByTheirAlphaUntintedAndTheBoxIsTheWidth) {
  std::shared_ptr<MachineFont> font = open_font("DejaVu Sans", 40);
  ASSERT_TRUE(font);
  const std::string text = "a\U0001F389b";
  const std::int64_t width = font->width(text, TextEncoding::utf8);
  EXPECT_NEAR(width,
              font->width("a", TextEncoding::utf8) + font->width("\U0001F389", TextEncoding::utf8) +
                  font->width("b", TextEncoding::utf8),
              2);
  const Drawn red_on_black = draw(font, text, 0x0000FF, 0x000000);
  const Drawn blue_on_black = draw(font, text, 0xFF0000, 0x000000);
  const Drawn red_on_white = draw(font, text, 0x0000FF, 0xFFFFFF);
  ASSERT_EQ(red_on_black.box,
            (raster::Rect{10, 10, 10 + static_cast<int>(width), 10 + font->line_height()}));
  const auto& a = red_on_black.page.bitmap();
  const auto& b = blue_on_black.page.bitmap();
  const auto& w = red_on_white.page.bitmap();
  // The emoji's columns: right of the a's ink and left of the b's.
  const std::vector<MachineFont::Placed> glyphs = font->placed(text, TextEncoding::utf8);
  ASSERT_EQ(glyphs.size(), 3u);
  // Placed positions count from the start of the text, hence the 10 that draw() adds. Two more
  // columns are left out at each side to keep the letters' smoothed edges, which do take the ink,
  // out of the comparison.
  const int from = 10 + static_cast<int>(glyphs[1].x) + 2;
  const int to = 10 + static_cast<int>(glyphs[2].x) - 2;
  int opaque = 0;
  int blended = 0;
  int clear = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      // The margin must still hold the marker, so nothing was drawn outside the returned box.
      if (!red_on_black.box.contains({x, y})) {
        ASSERT_EQ(a.at(x, y), kMarker);
        continue;
      }
      if (x < from || x >= to) continue;
      // The text colour does not tint the emoji.
      ASSERT_EQ(a.at(x, y), b.at(x, y)) << x << "," << y;
      const Pixel on_black = a.at(x, y);
      const Pixel on_white = w.at(x, y);
      // A pixel that is the same over black and over white takes nothing from the background. One
      // that equals the background both times has no emoji on it, and the rest are partly
      // transparent.
      if (on_black == on_white) {
        ++opaque;
      } else if (on_black == 0x000000 && on_white == 0xFFFFFF) {
        ++clear;
      } else {
        ++blended;
        // What the alpha leaves of the background shows through by the same amount.
        for (int shift = 0; shift <= 16; shift += 8) {
          const int dark = static_cast<int>((on_black >> shift) & 0xFF);
          const int light = static_cast<int>((on_white >> shift) & 0xFF);
          // For a channel of 200 at half alpha, black gives about 100 and white about 228. Only
          // the order is checked, channel by channel.
          ASSERT_GE(light, dark) << x << "," << y;
        }
      }
    }
  }
  // Lower limits on all three kinds make sure that each branch above was really exercised.
  EXPECT_GT(opaque, 200);
  EXPECT_GT(clear, 20);
  EXPECT_GT(blended, 10);
}

TEST(ColorEmoji, ClippingCutsTheSamePixels) {
  std::shared_ptr<MachineFont> font = open_font("DejaVu Sans", 36);
  ASSERT_TRUE(font);
  const std::string text = "\U0001F44D\U0001F3FDok\U0001F1EB\U0001F1F7";
  const Drawn whole = draw(font, text);
  // Four different insets, all inside the box, so that a mix-up of edges would show.
  const raster::Rect clip{whole.box.left + 9, whole.box.top + 5, whole.box.right - 13,
                          whole.box.bottom - 7};
  const Drawn clipped = draw(font, text, 0xFFFFFF, 0x000000, clip);
  const auto& bitmap = whole.page.bitmap();
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      // Covers the whole page: inside the clip the pixels match the unclipped drawing, and
      // everywhere else the marker is left.
      ASSERT_EQ(clipped.page.bitmap().at(x, y), clip.contains({x, y}) ? bitmap.at(x, y) : kMarker)
          << x << "," << y;
    }
  }
  // And a second drawing of each (the string's glyphs now cached) is the same again.
  const Drawn again = draw(font, text);
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x)
      ASSERT_EQ(again.page.bitmap().at(x, y), bitmap.at(x, y));
  }
}

TEST(ColorEmoji, LongStringsDrawTheEmojiOfTheirVisiblePartOnly) {
  // Past the cached length only the visible columns are drawn, emoji cut at the edges included.
  std::shared_ptr<MachineFont> font = open_font("DejaVu Sans", 24);
  ASSERT_TRUE(font);
  std::string text;
  while (text.size() <= MachineFont::kCachedTextBytes) text += "go \U0001F389\U0001F1EB\U0001F1F7 ";
  // One repeat is 16 bytes (3 for "go ", 4 for the party popper, 8 for the flag, 1 for the space),
  // so the cut never splits a character.
  const std::string head = text.substr(0, 16 * 7);  // whole repeats, reaching past 500 columns
  // The page below shows columns 307 to 506 of the text, so the head must reach beyond them, yet
  // still fit the 900 columns of the wide page.
  ASSERT_GT(font->width(head, TextEncoding::utf8), 520);
  ASSERT_LT(font->width(head, TextEncoding::utf8), 900);
  Page page(200, 30);
  page.select_font(raster::Font{nullptr, 0, 1, font});
  // Starting at -307 puts column 307 of the text at the left edge of the page.
  page.text_out({-307, 2}, text, TextEncoding::utf8);
  Page wide(900, 30);
  wide.select_font(raster::Font{nullptr, 0, 1, font});
  wide.text_out({0, 2}, head, TextEncoding::utf8);
  int chroma = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 200; ++x) {
      // The head begins with the same characters as the long text, so its drawing shifted by 307
      // columns is the expected picture.
      ASSERT_EQ(page.bitmap().at(x, y), wide.bitmap().at(x + 307, y)) << x << "," << y;
      chroma += !grey(page.bitmap().at(x, y));
    }
  }
  // Two blank pages would match too; this shows that emoji did fall within the visible part.
  EXPECT_GT(chroma, 300);
}

// Opens the emoji font by its own family name, so here it is the main font and not one that
// another font falls back on.
TEST(ColorEmoji, TheEmojiFontItselfSizesToTheLineHeight) {
  const std::optional<FontFile> file = emoji_font();
  ASSERT_TRUE(file);
  for (const int height : {12, 32, 150}) {
    std::shared_ptr<MachineFont> font = open_font(file->family.c_str(), height);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->line_height(), height);
    const Drawn d = draw(font, "\U0001F389");
    int chroma = 0;
    for (int y = d.box.top; y < d.box.bottom; ++y) {
      for (int x = d.box.left; x < d.box.right; ++x) chroma += !grey(d.page.bitmap().at(x, y));
    }
    // The limit grows with the area of the glyph: more than 18 coloured pixels at height 12, 128
    // at 32 and 2812 at 150. A glyph left at one fixed small size would fail at the largest
    // height.
    EXPECT_GT(chroma, height * height / 8) << height;
  }
}

}  // namespace
}  // namespace vesk::text
