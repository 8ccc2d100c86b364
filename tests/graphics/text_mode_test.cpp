// The text mode of a window: letters alone or on their box, on every page, until
// reset_drawing_state; an unknown mode is refused.
#include <gtest/gtest.h>

#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

class TextModeTest : public LibraryTest {
 protected:
  // Draws "Hi" at (2, 2) over a red page with white letters and a blue background; counts the
  // box's pixels still red, and those white.
  static void draw(int& red_left, int& white) {
    select_fill(1, COLOR_RGB(255, 0, 0));
    fill_bar(0, 0, 39, 29);
    set_back_color(COLOR_RGB(0, 0, 255));
    set_draw_color(COLOR_RGB(255, 255, 255));
    draw_text_at(2, 2, "Hi");
    const raster::Rect box{2, 2, 2 + text_width("Hi"), 2 + text_height("Hi")};
    const raster::Bitmap& b = page(get_drawing_page()).bitmap();
    red_left = count_pixels(b, box, 0xFF0000);
    white = count_pixels(b, box, 0xFFFFFF);
    EXPECT_EQ(count_pixels(b, box, 0xFF0000) + count_pixels(b, box, 0x0000FF) + white,
              (box.right - box.left) * (box.bottom - box.top));
  }
};

TEST_F(TextModeTest, LettersAloneOnEveryPageUntilReset) {
  ASSERT_GE(open_graph_window(40, 30, "text", 0, 0, false, false), 0);
  int red = 0, white = 0;
  draw(red, white);
  EXPECT_EQ(red, 0) << "the default is the box";
  const int letters = white;
  EXPECT_GT(letters, 10);
  set_text_mode(TEXT_LETTERS_ONLY);
  for (int p = 0; p < 4; ++p) {
    set_drawing_page(p);
    draw(red, white);
    EXPECT_EQ(white, letters) << "page " << p;
    EXPECT_EQ(red + white, text_width("Hi") * 16) << "page " << p << ": no box";
  }
  set_drawing_page(0);
  set_text_mode(5);
  EXPECT_EQ(get_last_error(), ERROR_BAD_ARGUMENT);
  EXPECT_STREQ(get_error_text(), "set_text_mode: mode 5 is not TEXT_ON_BOX or TEXT_LETTERS_ONLY");
  draw(red, white);
  EXPECT_GT(red, 0) << "a refused mode changes nothing";
  reset_drawing_state();
  draw(red, white);
  EXPECT_EQ(red, 0);
  set_text_mode(TEXT_LETTERS_ONLY);
  set_text_mode(TEXT_ON_BOX);
  draw(red, white);
  EXPECT_EQ(red, 0);
  EXPECT_EQ(white, letters);
}

}  // namespace
}  // namespace vesk::test
