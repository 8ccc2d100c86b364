// Line styles and widths through set_line_style, text placement and measures.
#include <gtest/gtest.h>

#include <string>

#include "support/graphics/library_fixture.h"
#include "support/raster/art.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

// Draws into a 120 by 60 window through the library's calls, then reads back page 0's bitmap, the
// pens and the library state to check lines and text boxes. SetUp opens a window for each test.
// Where several cases are read back pixel by pixel, the page is refilled with colour 0 before each
// one. The checks for refused arguments clear last_error first, so that the code they find comes
// from the call under test.
class PensTextTest : public LibraryTest {
 protected:
  void SetUp() override { open_graph_window(120, 60, "pens", 0, 0, false, false); }
  // The rectangle's right and bottom edges are exclusive, so y + 1 gives one row, and the art ends
  // it with a newline as the expected strings do.
  static std::string row(int y, int from, int to) {
    return ascii_art(page(0).bitmap(), {from, y, to, y + 1}, 0xFFFFFF);
  }
};

TEST_F(PensTextTest, DashedLinesThroughSetLineStyle) {
  struct Case {
    int style, bits;
    const char* drawn;
  };
  // The bits of style 4 are used from the lowest up and repeat after 16 pixels: 0x00FF gives 8
  // drawn, 8 blank, then bits 0 to 3 again for the last 4.
  const Case cases[] = {
      {0, 0, "####################\n"},      {1, 0, "####...####...####..\n"},
      {2, 0, "####...########...##\n"},      {3, 0, "########...########.\n"},
      {4, 0x00FF, "########........####\n"}, {4, 0x5555, "#.#.#.#.#.#.#.#.#.#.\n"},
  };
  for (const Case& c : cases) {
    select_fill(1, 0);
    // Without this refill, marks of the previous case would show in the gaps of the next pattern.
    fill_bar(0, 0, 119, 59);
    set_line_style(c.style, c.bits, 1);
    draw_line(0, 10, 19, 10);
    EXPECT_EQ(row(10, 0, 20), c.drawn) << c.style << " " << c.bits;
    // continue_line takes the same pen, and so do the other three pages.
    set_position(0, 20);
    continue_line(19, 20);
    EXPECT_EQ(row(20, 0, 20), c.drawn) << c.style << " " << c.bits;
    for (int i = 1; i < 4; ++i) EXPECT_EQ(page(i).pen(), page(0).pen()) << i;
  }
}

TEST_F(PensTextTest, WideLinesThroughSetLineStyle) {
  set_line_style(0, 0, 3);
  draw_line(10, 30, 40, 30);
  const raster::Bitmap& b = page(0).bitmap();
  for (int y = 28; y <= 32; ++y) {
    // From x 10 to 40 is 31 pixels, and the two caps make it 33; rows 28 and 32 must stay empty.
    const int expected = (y >= 29 && y <= 31) ? 33 : 0;  // square caps: one pixel past each end
    EXPECT_EQ(count_pixels(b, {0, y, 120, y + 1}, 0xFFFFFF), expected) << y;
  }
  set_draw_color(14);  // the next colour keeps style and width
  EXPECT_EQ(page(2).pen().width, 3);
}

// A wide line reaches past the box of its end points (its caps, its sides): all of it is shown.
TEST_F(PensTextTest, WideLinesAreShownWhole) {
  struct Case {
    int width;
    int x1, y1, x2, y2;
  };
  for (const Case c : {Case{3, 10, 30, 40, 30}, Case{7, 60, 10, 60, 40}, Case{9, 20, 20, 50, 45},
                       Case{8, 100, 50, 100, 50}}) {
    SCOPED_TRACE(c.width);
    set_line_style(0, 0, c.width);
    draw_line(c.x1, c.y1, c.x2, c.y2);
    set_position(c.x2, c.y2);
    continue_line(c.x1, c.y1);
    wait_painted();
    ASSERT_TRUE(screen_shows_page());
  }
}

TEST_F(PensTextTest, BadStylesAndWidthsAreRefused) {
  // Both values differ from those in every refused pair, so a call that stores one argument before
  // it fails is noticed.
  set_line_style(1, 0, 2);
  const raster::Pen before = page(0).pen();
  for (auto [style, width] : {std::pair{-1, 1}, {5, 1}, {0, 0}, {2, -4}}) {
    current().last_error = 0;
    set_line_style(style, 0xFFFF, width);
    EXPECT_EQ(current().last_error, -11);
    EXPECT_EQ(current().dash_style, 1);
    EXPECT_EQ(current().pen_width, 2);
    EXPECT_EQ(page(0).pen(), before);
  }
}

TEST_F(PensTextTest, TextWidthIsWhatDrawTextAtCovers) {
  set_back_color(4);  // the text's box is filled with the background colour
  for (const char* text : {"Hello", "sine", "-3.14", "W", "iiii mmm"}) {
    select_fill(1, 0);
    fill_bar(0, 0, 119, 59);
    draw_text_at(3, 5, text);
    const raster::Bitmap& b = page(0).bitmap();
    // The bounds start inside out, so the first box pixel replaces all four; if nothing is drawn,
    // left stays 120 and the check fails.
    int left = 120, right = -1, top = 60, bottom = -1;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 120; ++x)
        if (b.at(x, y) != 0) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    EXPECT_EQ(left, 3) << text;
    EXPECT_EQ(right - left + 1, text_width(text)) << text;
    EXPECT_EQ(top, 5) << text;
    EXPECT_EQ(bottom - top + 1, text_height(text)) << text;
  }
  EXPECT_EQ(text_width(""), 0);
  EXPECT_EQ(text_height(""), 0);
  current().last_error = 0;
  EXPECT_EQ(text_width(nullptr), 0);
  EXPECT_EQ(current().last_error, -11);
}

TEST_F(PensTextTest, TextAlignmentPlacesTheBox) {
  set_back_color(4);
  const int w = text_width("Mid");
  struct Case {
    int h, v;
    int left, top;  // of the box drawn at (60, 30)
  };
  // Vertical value 2 puts the box's top at y 30, while 0 puts the box just above it: 30 - 16 = 14,
  // so rows 14 to 29.
  const Case cases[] = {{0, 2, 60, 30},
                        {1, 2, 60 - w / 2, 30},
                        {2, 2, 60 - w, 30},
                        {0, 0, 60, 30 - 16},
                        {2, 0, 60 - w, 30 - 16}};
  for (const Case& c : cases) {
    select_fill(1, 0);
    fill_bar(0, 0, 119, 59);
    set_text_align(c.h, c.v);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(page(i).text_align(), page(0).text_align());
    draw_text_at(60, 30, "Mid");
    const raster::Bitmap& b = page(0).bitmap();
    EXPECT_NE(b.at(c.left, c.top), 0u) << c.h << " " << c.v;
    EXPECT_NE(b.at(c.left + w - 1, c.top + 15), 0u) << c.h << " " << c.v;
    // Two opposite corners inside and nothing else: the box is where it belongs.
    EXPECT_EQ(count_pixels(b, {0, 0, 120, 60}, 0), 120 * 60 - w * 16) << c.h << " " << c.v;
  }
  current().last_error = 0;
  set_text_align(3, 0);
  EXPECT_EQ(current().last_error, -11);
  // The last case above left 2 here, and the refused 3 must not replace it; reordering the cases
  // would change this number.
  EXPECT_EQ(current().justify_x, 2);
}

}  // namespace
}  // namespace vesk::test
