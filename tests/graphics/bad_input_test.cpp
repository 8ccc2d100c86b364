// Every public call with the arguments a careless or hostile program may pass: the extremes of
// int, zero and negatives, null, empty and huge texts, every byte, patterns out of range,
// unknown and closed ids. None may crash (the sanitizer builds run this too); each gives its
// documented result and leaves the window working.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/desktop/headless/headless_backend.h"
#include "support/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

const std::vector<int> kInts = {INT_MIN, INT_MIN + 1, -65536, -1,          0,
                                1,       47,          65535,  INT_MAX - 1, INT_MAX};

std::string every_byte() {
  std::string s;
  for (int b = 1; b <= 0xFF; ++b) s += static_cast<char>(b);
  return s;
}

class BadInputTest : public LibraryTest {
 protected:
  void SetUp() override { ASSERT_GE(open_graph_window(64, 48, "bad", 0, 0, false, false), 0); }

  // The window still draws where it is told: a white line on row 0 of a black window.
  void expect_window_works() {
    reset_drawing_state();
    select_fill(1, 0);
    fill_bar(0, 0, 63, 47);
    set_draw_color(15);
    draw_line(0, 0, 9, 0);
    EXPECT_EQ(count_pixels(page(0).bitmap(), {0, 0, 64, 1}, 0xFFFFFF), 10);
  }
};

TEST_F(BadInputTest, OpenRefusesSizesThatCannotBeAndTakesAnyTitleAndPlace) {
  for (int w : kInts) {
    for (int h : {INT_MIN, 0, 1, INT_MAX}) {
      const bool fits = w >= 1 && w <= 32767 && h >= 1 && h <= 32767;
      const int id = open_graph_window(w, h, "size", 0, 0, false, false);
      EXPECT_EQ(id >= 0, fits) << w << " x " << h;
      if (id >= 0) close_graph_window(id);
    }
  }
  const std::string huge(1 << 20, 'T');
  const std::string bytes = every_byte();
  for (const char* title : {static_cast<const char*>(nullptr), "", huge.c_str(), bytes.c_str()}) {
    for (int place : {INT_MIN, -1, 0, INT_MAX}) {
      const int id = open_graph_window(20, 10, title, place, place, place<0, place> 0);
      ASSERT_GE(id, 0) << place;
      EXPECT_EQ(current().title, title != nullptr ? title : "");
      close_graph_window(id);
    }
  }
}

TEST_F(BadInputTest, DrawingCallsTakeAnyCoordinates) {
  for (int a : kInts) {
    for (int b : kInts) {
      fill_bar(a, b, b, a);
      fill_bar(a, a, b, b);
      draw_line(a, b, b, a);
      draw_line(a, a, b, b);
      set_position(a, b);
      continue_line(b, a);
      draw_text_at(a, b, "Tx");
    }
  }
  expect_window_works();
}

TEST_F(BadInputTest, ViewAreasOfAnySizeAndClipFlag) {
  for (int a : kInts) {
    for (int b : kInts) {
      for (int clip : {INT_MIN, 0, 1, INT_MAX}) {
        set_view_area(a, b, b, a, clip);
        draw_line(a, b, b, a);
        fill_bar(-5, -5, 5, 5);
        draw_text_at(0, 0, "v");
      }
    }
  }
  // Nothing was drawn outside the window: its pages are as big as ever.
  EXPECT_EQ(page(0).bitmap().width(), 64);
  expect_window_works();
}

TEST_F(BadInputTest, ColoursAndPatternsOutOfRange) {
  for (int c : kInts) {
    set_draw_color(c);
    set_back_color(c);
    draw_line(0, 5, 63, 5);
    select_fill(1, c);
    fill_bar(0, 10, 63, 12);
  }
  select_fill(2, 4);
  for (int pattern : {INT_MIN, -1, 13, 14, 255, 256, INT_MAX}) {
    current().last_error = 0;
    select_fill(pattern, 3);
    EXPECT_EQ(current().last_error, -11) << pattern;
    EXPECT_EQ(current().fill_pattern, 2) << "refused pattern " << pattern << " changed the fill";
  }
  select_fill(12, 9);
  EXPECT_EQ(current().fill_pattern, 2) << "12 changes nothing";
  expect_window_works();
}

TEST_F(BadInputTest, TextsNullEmptyHugeAndEveryByte) {
  const std::string huge(1 << 20, 'W');
  const std::string bytes = every_byte();
  for (const char* text : {static_cast<const char*>(nullptr), "", huge.c_str(), bytes.c_str()}) {
    for (int x : {INT_MIN, -100, 0, 30, INT_MAX}) draw_text_at(x, x, text);
  }
  expect_window_works();
}

TEST_F(BadInputTest, SaveRefusesNamesItCannotWriteAndClampsAnyArea) {
  EXPECT_FALSE(save_image(nullptr, 0, 0, 10, 10, false, nullptr));
  EXPECT_FALSE(save_image("", 0, 0, 10, 10, false, nullptr));
  EXPECT_FALSE(save_image("/nonexistent-folder/x.bmp", 0, 0, 10, 10, false, nullptr));
  const std::string path = temp_path("area.bmp");
  for (int a : {INT_MIN, -1, 0, INT_MAX})
    for (int b : {INT_MIN, 0, 63, INT_MAX})
      EXPECT_TRUE(save_image(path.c_str(), a, b, b, a, a < 0, nullptr)) << a << "," << b;
  expect_window_works();
}

TEST_F(BadInputTest, CloseIgnoresIdsThatNameNoOpenWindow) {
  const int id = current_window;
  const int closed = open_graph_window(10, 10, "closed", 0, 0, false, false);
  close_graph_window(closed);
  for (int bad : {INT_MIN, -3, -4, closed, windows_opened, windows_opened + 1, INT_MAX})
    close_graph_window(bad);
  close_graph_window(closed);
  EXPECT_NE(window_handles[static_cast<std::size_t>(id)], nullptr);
  EXPECT_EQ(current_window, kNoCurrentWindow) << "closing the current window left none current";
}

}  // namespace
}  // namespace vesk::test
