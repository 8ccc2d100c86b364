// Text without its box: only the letters are drawn, their antialiased edges blended over what
// the page holds, in the built-in font (plain and scaled) and in a machine font.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/raster/page.h"
#include "platform/text/machine_font.h"

namespace vesk::text {
namespace {

using raster::Page;
using raster::Pixel;
using raster::TextEncoding;

constexpr int kWidth = 260;
constexpr int kHeight = 70;

struct Case {
  const char* name;
  const char* family;  // null: the built-in font
  int size;            // the machine font's height, or the built-in font's scale
  const char* text;
};

raster::Font font_of(const Case& c) {
  if (c.family == nullptr) return raster::Font::system(c.size);
  std::string reason;
  std::shared_ptr<MachineFont> font = MachineFont::open(c.family, c.size, kRegular, reason);
  EXPECT_TRUE(font) << c.family << ": " << reason;
  return raster::Font{nullptr, 0, 1, font};
}

// Every pixel different, so that a pixel written where it should not be shows.
Pixel pattern(int x, int y) {
  return static_cast<Pixel>((x * 37 + y * 11) % 256 << 16 | (x * 5 + y * 53) % 256 << 8 |
                            (x * y + 90) % 256);
}

// The coverage channel c of ink over page: page + (ink - page) * c / 255, rounded.
Pixel over(Pixel page, Pixel ink, std::uint32_t c) {
  Pixel out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int p = static_cast<int>(page >> shift & 0xFF);
    const int i = static_cast<int>(ink >> shift & 0xFF);
    const int d = (i - p) * static_cast<int>(c);
    out |= static_cast<Pixel>(p + (d >= 0 ? (d + 127) / 255 : -((-d + 127) / 255))) << shift;
  }
  return out;
}

const Case kCases[] = {
    {"built-in", nullptr, 1, "Score: 1230 Wavy"},
    {"built-in x3", nullptr, 3, "Hi 7"},
    {"DejaVu Sans", "DejaVu Sans", 20, "Score: 1230 Wavy jig"},
    {"DejaVu Sans, long", "DejaVu Sans", 13,
     "The quick brown fox jumps over the lazy dog, again and again."},
};

TEST(LettersOnly, OverAnyPageEachPixelMovesTowardTheInkByItsCoverage) {
  constexpr Pixel kInk = 0x30D0F0;
  for (const Case& c : kCases) {
    // The coverage of each pixel: white on black in the box.
    Page boxed(kWidth, kHeight);
    boxed.select_font(font_of(c));
    boxed.set_text_color(0xFFFFFF);
    boxed.set_background_color(0x000000);
    boxed.bitmap().fill(0x000000);
    const raster::Rect box = boxed.text_out({7, 9}, c.text, TextEncoding::utf8);
    ASSERT_FALSE(box.empty()) << c.name;

    Page letters(kWidth, kHeight);
    letters.select_font(font_of(c));
    letters.set_text_color(raster::colorref_from_pixel(kInk));
    letters.set_background_color(0x0000FF);  // never used without the box
    letters.set_text_boxed(false);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) letters.bitmap().set(x, y, pattern(x, y));
    EXPECT_EQ(letters.text_out({7, 9}, c.text, TextEncoding::utf8), box) << c.name;

    int inked = 0, kept = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const std::uint32_t coverage = boxed.bitmap().at(x, y) & 0xFF;
        ASSERT_EQ(letters.bitmap().at(x, y), over(pattern(x, y), kInk, coverage))
            << c.name << " at " << x << "," << y << " coverage " << coverage;
        inked += coverage == 255;
        kept += coverage == 0 && box.contains({x, y});
      }
    EXPECT_GT(inked, 20) << c.name;
    EXPECT_GT(kept, 20) << c.name << ": the box's empty pixels keep the page";
  }
}

TEST(LettersOnly, OverTheBackgroundColourItIsTheBoxedTextAndKeepsToTheClip) {
  for (const Case& c : kCases) {
    for (const bool clipped : {false, true}) {
      Page pages[2] = {Page(kWidth, kHeight), Page(kWidth, kHeight)};
      for (int i = 0; i < 2; ++i) {
        Page& page = pages[i];
        page.select_font(font_of(c));
        page.set_text_color(0x10E020);
        page.set_background_color(0x402010);  // 0x00BBGGRR: the pixel 0x102040
        page.bitmap().fill(0x102040);
        page.set_text_boxed(i == 0);
        if (clipped) page.set_clip(raster::Rect{20, 12, 90, 20});
        page.text_out({5, 8}, c.text, TextEncoding::utf8);
      }
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
          ASSERT_EQ(pages[1].bitmap().at(x, y), pages[0].bitmap().at(x, y))
              << c.name << (clipped ? " clipped" : "") << " at " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace vesk::text
