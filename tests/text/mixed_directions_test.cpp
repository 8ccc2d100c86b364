// Lines of mixed directions in fonts of the machine: each run shaped in its own script and
// direction and placed where the bidirectional algorithm puts it, against HarfBuzz and FreeType
// driven directly, run by run.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/raster/page.h"
#include "platform/text/machine_font.h"
#include "tests/text/reference_face.h"

namespace vesk::text {
namespace {

using raster::Page;
using raster::TextEncoding;
using reference::ReferenceFace;

constexpr raster::Pixel kMarker = 0x123456;

std::shared_ptr<MachineFont> open_font(const char* family, int height) {
  std::string reason;
  std::shared_ptr<MachineFont> font = MachineFont::open(family, height, kRegular, reason);
  EXPECT_TRUE(font) << family << ": " << reason;
  return font;
}

// The file of the fallback face the font takes `c` from.
FontFile fallback_for(const char* family, char32_t c) {
  const std::vector<FontFile> fallbacks = fallback_fonts(family, kRegular, 32);
  const auto it = std::find_if(fallbacks.begin(), fallbacks.end(),
                               [c](const FontFile& f) { return f.covers(c); });
  EXPECT_NE(it, fallbacks.end());
  return it == fallbacks.end() ? FontFile{} : *it;
}

struct RunSpec {
  const char* utf8;
  hb_direction_t direction;
  hb_script_t script;
  char32_t fallback = 0;  // the run is drawn in the fallback face of this character
};

struct MixedCase {
  const char* family;
  int height;
  const char* utf8;
  std::vector<RunSpec> visual;  // left to right
};

constexpr auto kLtr = HB_DIRECTION_LTR;
constexpr auto kRtl = HB_DIRECTION_RTL;

const MixedCase kMixedCases[] = {
    // A left-to-right line with a right-to-left word at its end.
    {"DejaVu Sans",
     48,
     "X: \u0645\u0631\u062D\u0628\u0627",
     {{"X: ", kLtr, HB_SCRIPT_LATIN}, {"\u0645\u0631\u062D\u0628\u0627", kRtl, HB_SCRIPT_ARABIC}}},
    {"DejaVu Sans",
     48,
     "X: \u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD",
     {{"X: ", kLtr, HB_SCRIPT_LATIN},
      {"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", kRtl, HB_SCRIPT_HEBREW}}},
    // The lam-alef of the article, a ligature only when shaped right to left.
    {"DejaVu Sans",
     30,
     "Salam \u0627\u0644\u0633\u0644\u0627\u0645!",
     {{"Salam ", kLtr, HB_SCRIPT_LATIN},
      {"\u0627\u0644\u0633\u0644\u0627\u0645", kRtl, HB_SCRIPT_ARABIC},
      {"!", kLtr, HB_SCRIPT_ARABIC}}},
    // Right-to-left lines with a Latin word and a number: those at the left.
    {"DejaVu Sans",
     32,
     "\u05E9\u05DC\u05D5\u05DD abc",
     {{"abc", kLtr, HB_SCRIPT_LATIN}, {"\u05E9\u05DC\u05D5\u05DD ", kRtl, HB_SCRIPT_HEBREW}}},
    {"DejaVu Sans",
     32,
     "\u0645\u0631\u062D\u0628\u0627 2024",
     {{"2024", kLtr, HB_SCRIPT_ARABIC},
      {"\u0645\u0631\u062D\u0628\u0627 ", kRtl, HB_SCRIPT_ARABIC}}},
    // Pure right-to-left lines.
    {"DejaVu Sans",
     24,
     "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD",
     {{"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", kRtl, HB_SCRIPT_HEBREW}}},
    {"DejaVu Sans",
     24,
     "\u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645",
     {{"\u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645", kRtl,
       HB_SCRIPT_ARABIC}}},
    // The Arabic word from a fallback face, at the font's em.
    {"DejaVu Serif",
     40,
     "X: \u0627\u0644\u0633\u0644\u0627\u0645",
     {{"X: ", kLtr, HB_SCRIPT_LATIN},
      {"\u0627\u0644\u0633\u0644\u0627\u0645", kRtl, HB_SCRIPT_ARABIC, 0x0627}}},
};

TEST(MixedDirections, EachRunIsShapedInItsDirectionAndPlacedInVisualOrder) {
  for (const MixedCase& c : kMixedCases) {
    SCOPED_TRACE(c.utf8);
    std::shared_ptr<MachineFont> font = open_font(c.family, c.height);
    ASSERT_TRUE(font);
    std::vector<ReferenceFace::Layer> layers;
    std::int64_t pen = 0;
    for (const RunSpec& run : c.visual) {
      const FontFile file = run.fallback != 0 ? fallback_for(c.family, run.fallback) : font->file();
      ReferenceFace reference(file, font->em());
      pen = reference.run(run.utf8, font->ascent(), pen, layers, run.direction, run.script);
    }
    const std::int64_t advance = (pen + 32) >> 6;
    ASSERT_EQ(font->width(c.utf8, TextEncoding::utf8), advance);

    const int w = static_cast<int>(advance) + 20;
    Page page(w, c.height + 20);
    page.bitmap().fill(kMarker);
    page.select_font(raster::Font{nullptr, 0, 1, font});
    page.set_text_color(0xFFFFFF);
    page.set_background_color(0x000000);
    for (int drawing = 0; drawing < 2; ++drawing) {  // the second from the cached box
      const raster::Rect box = page.text_out({10, 10}, c.utf8, TextEncoding::utf8);
      ASSERT_EQ(box, (raster::Rect{10, 10, 10 + static_cast<int>(advance), 10 + c.height}));
      EXPECT_GT(reference::expect_layers_drawn(page, box, {10, 10}, layers, kMarker), 10);
    }
  }
}

// The glyphs of the characters [from, to) of `text`, left to right.
std::vector<MachineFont::Placed> glyphs_of(MachineFont& font, const std::string& text,
                                           std::uint32_t from, std::uint32_t to) {
  std::vector<MachineFont::Placed> out;
  for (const MachineFont::Placed& p : font.placed(text, TextEncoding::utf8)) {
    if (p.cluster >= from && p.cluster < to) out.push_back(p);
  }
  return out;
}

TEST(MixedDirections, AnArabicWordInALatinLineHasTheGlyphsAndPlacesItHasAlone) {
  std::shared_ptr<MachineFont> font = open_font("DejaVu Sans", 48);
  ASSERT_TRUE(font);
  const std::string word = "\u0645\u0631\u062D\u0628\u0627";  // five letters
  const std::vector<MachineFont::Placed> alone = glyphs_of(*font, word, 0, 5);
  const std::vector<MachineFont::Placed> mixed = glyphs_of(*font, "X: " + word, 3, 8);
  ASSERT_EQ(alone.size(), 5u);
  ASSERT_EQ(mixed.size(), alone.size());
  const std::int64_t shift = mixed[0].x - alone[0].x;
  EXPECT_GT(shift, font->width("X:", TextEncoding::utf8));
  for (std::size_t i = 0; i < alone.size(); ++i) {
    EXPECT_EQ(mixed[i].glyph, alone[i].glyph) << i;
    EXPECT_EQ(mixed[i].cluster, alone[i].cluster + 3) << i;
    EXPECT_NEAR(mixed[i].x - shift, alone[i].x, 1) << i;  // the pen's fraction rounds apart
    // Right to left: the first letter drawn at the right.
    if (i > 0) EXPECT_LT(mixed[i].cluster, mixed[i - 1].cluster) << i;
  }
  // Joined: the letters shaped one by one (their isolated forms) differ from the word's.
  int joined = 0;
  for (std::size_t i = 0; i < alone.size(); ++i) {
    const std::uint32_t cluster = alone[i].cluster;
    const std::string letter = word.substr(2 * cluster, 2);
    joined += font->placed(letter, TextEncoding::utf8).at(0).glyph != alone[i].glyph;
  }
  EXPECT_GE(joined, 3);
}

}  // namespace
}  // namespace vesk::text
