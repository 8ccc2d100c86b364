// What a program reads of its failures: the window's last error code (read and cleared, shared
// by the threads drawing into the window) and the thread's error text (kept until the thread's
// next failure), for every refused call and for failed opens, saves and prints.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/backend.h"
#include "platform/desktop/headless/headless_backend.h"
#include "platform/printing/printing.h"
#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

struct Refusal {
  const char* text;  // what get_error_text gives after the call
  std::function<void()> call;
};

void ignore_click(int, int) {}

// Every call that refuses an argument with -11, once for each argument it checks.
std::vector<Refusal> refusals() {
  static int points[4] = {0, 0, 5, 5};
  static std::int32_t negative_image[3] = {-1, 5, 0};
  static std::int32_t tall_image[2] = {INT_MAX, INT_MAX};
  static std::int32_t ten_by_ten_of_ten[12] = {10, 10};
  static std::int32_t buffer[16];
  return {
      {"select_fill: pattern 99 is not 0 to 12", [] { select_fill(99, 1); }},
      {"select_fill: pattern -1 is not 0 to 12", [] { select_fill(-1, 1); }},
      {"set_drawing_page: page 4 is not 0 to 3", [] { set_drawing_page(4); }},
      {"set_shown_page: page -1 is not 0 to 3", [] { set_shown_page(-1); }},
      {"set_line_style: style 5 is not 0 to 4", [] { set_line_style(5, 0, 1); }},
      {"set_line_style: width 0 is below 1", [] { set_line_style(0, 0, 0); }},
      {"set_text_align: horizontal 3 is not 0 to 2", [] { set_text_align(3, 0); }},
      {"set_text_align: vertical -2 is not 0 to 2", [] { set_text_align(0, -2); }},
      {"text_width: text is null", [] { text_width(nullptr); }},
      {"text_height: text is null", [] { text_height(nullptr); }},
      {"draw_circle: radius -1 is negative", [] { draw_circle(5, 5, -1); }},
      {"draw_ellipse: radius -3 is negative", [] { draw_ellipse(5, 5, 2, -3); }},
      {"fill_ellipse: radius -4 is negative", [] { fill_ellipse(5, 5, -4, 2); }},
      {"draw_arc: radius -5 is negative", [] { draw_arc(5, 5, 0, 90, -5); }},
      {"fill_pie_slice: radius -6 is negative", [] { fill_pie_slice(5, 5, 0, 90, -6); }},
      {"draw_polygon: count -1 is negative", [] { draw_polygon(-1, points); }},
      {"draw_polygon: points is null", [] { draw_polygon(2, nullptr); }},
      {"fill_polygon: count -2 is negative", [] { fill_polygon(-2, points); }},
      {"fill_polygon: points is null", [] { fill_polygon(2, nullptr); }},
      {"set_fill_pattern: rows is null", [] { set_fill_pattern(nullptr, 1); }},
      {"image_size: area (5, 0)-(4, 9) has reversed corners", [] { image_size(5, 0, 4, 9); }},
      {"image_size: area (0, 0)-(2147483647, 2147483647) is too large",
       [] { image_size(0, 0, INT_MAX, INT_MAX); }},
      {"get_image: buffer is null", [] { get_image(0, 0, 1, 1, nullptr); }},
      {"get_image: area (0, 9)-(0, 8) has reversed corners", [] { get_image(0, 9, 0, 8, buffer); }},
      {"put_image: buffer is null", [] { put_image(0, 0, nullptr, COPY_PUT); }},
      {"put_image: operation 5 is not 0 to 4", [] { put_image(0, 0, buffer, 5); }},
      {"put_image: image of -1 x 5 pixels has a negative side",
       [] { put_image(0, 0, negative_image, COPY_PUT); }},
      {"put_image: image of 2147483647 x 2147483647 pixels is too large",
       [] { put_image(0, 0, tall_image, COPY_PUT); }},
      {"put_image_checked: buffer is null", [] { put_image_checked(0, 0, nullptr, 64, COPY_PUT); }},
      {"put_image_checked: operation -1 is not 0 to 4",
       [] { put_image_checked(0, 0, buffer, sizeof buffer, -1); }},
      {"put_image_checked: size 7 does not hold the 8-byte header",
       [] { put_image_checked(0, 0, buffer, 7, COPY_PUT); }},
      {"put_image_checked: image of -1 x 5 pixels has a negative side",
       [] { put_image_checked(0, 0, negative_image, sizeof negative_image, COPY_PUT); }},
      {"put_image_checked: image of 2147483647 x 2147483647 pixels is too large",
       [] { put_image_checked(0, 0, tall_image, sizeof tall_image, COPY_PUT); }},
      {"put_image_checked: image of 10 x 10 pixels needs 408 bytes, size is 48",
       [] { put_image_checked(0, 0, ten_by_ten_of_ten, sizeof ten_by_ten_of_ten, COPY_PUT); }},
      {"load_image: file_name is null", [] { load_image(nullptr, 0, 0); }},
      {"read_click: kind 10 is not 0 to 9", [] { read_click(10, nullptr, nullptr); }},
      {"keep_clicks: kind -1 is not 0 to 9", [] { keep_clicks(-1, true); }},
      {"set_click_handler: kind 12 is not 0 to 9", [] { set_click_handler(12, ignore_click); }},
  };
}

class CallErrorsTest : public LibraryTest {
 protected:
  void SetUp() override { ASSERT_GE(open_graph_window(32, 24, "errors", 0, 0, false, false), 0); }
};

TEST_F(CallErrorsTest, EveryRefusalSetsTheCodeAndSaysWhichArgument) {
  for (const Refusal& refusal : refusals()) {
    SCOPED_TRACE(refusal.text);
    ASSERT_EQ(get_last_error(), 0);
    refusal.call();
    EXPECT_EQ(get_last_error(), -11);
    EXPECT_STREQ(get_error_text(), refusal.text);
    // Reading clears the code, not the text.
    EXPECT_EQ(get_last_error(), 0);
    EXPECT_STREQ(get_error_text(), refusal.text);
  }
}

TEST_F(CallErrorsTest, CallsThatSucceedChangeNeitherCodeNorText) {
  select_fill(42, 1);
  fill_bar(0, 0, 5, 5);
  select_fill(3, 2);
  set_drawing_page(1);
  text_width("fine");
  EXPECT_STREQ(get_error_text(), "select_fill: pattern 42 is not 0 to 12");
  EXPECT_EQ(get_last_error(), -11);
  // Reading twice: the second finds it cleared.
  EXPECT_EQ(get_last_error(), 0);
}

TEST_F(CallErrorsTest, ResetDrawingStateClearsTheCode) {
  set_shown_page(9);
  reset_drawing_state();
  EXPECT_EQ(get_last_error(), 0);
}

TEST_F(CallErrorsTest, TheCodeBelongsToTheWindowTheTextToTheThread) {
  const int first = get_current_window();
  ASSERT_GE(open_graph_window(16, 16, "second", 0, 0, false, false), 0);
  select_fill(13, 1);  // refused on the second window
  ASSERT_TRUE(select_window(first));
  EXPECT_EQ(get_last_error(), 0);

  // Another thread drawing into this window: its refusal is this window's code, read here;
  // its text is its own, and this thread's stays as it was.
  std::string other_text;
  std::thread([&] {
    EXPECT_STREQ(get_error_text(), "");
    set_line_style(7, 0, 1);
    other_text = get_error_text();
  }).join();
  EXPECT_EQ(other_text, "set_line_style: style 7 is not 0 to 4");
  EXPECT_EQ(get_last_error(), -11);
  EXPECT_STREQ(get_error_text(), "select_fill: pattern 13 is not 0 to 12");
}

TEST_F(CallErrorsTest, WithoutACurrentWindowTheCodeIsZeroAndTheProcessGoesOn) {
  set_drawing_page(8);
  close_graph_window(-1);
  ASSERT_EQ(get_current_window(), -3);
  EXPECT_EQ(get_last_error(), 0);
  EXPECT_STREQ(get_error_text(), "set_drawing_page: page 8 is not 0 to 3");
}

TEST_F(CallErrorsTest, AFailedOpenSaysWhy) {
  EXPECT_EQ(open_graph_window(0, 10, "none", 0, 0, false, false), -1);
  EXPECT_STREQ(get_error_text(),
               "open_graph_window: a window of 0 x 10 pixels cannot be made: a side is below 1 "
               "pixel");
  EXPECT_EQ(open_graph_window(40000, 10, "wide", 0, 0, false, false), -1);
  EXPECT_STREQ(get_error_text(),
               "open_graph_window: a window of 40000 x 10 pixels cannot be made: a side is over "
               "32767 pixels");
  // Refused by the window's own thread; the reason reaches the thread that asked.
  EXPECT_EQ(open_graph_window(32767, 32767, "huge", 0, 0, false, false), -1);
  EXPECT_STREQ(get_error_text(),
               "open_graph_window: a window of 32767 x 32767 pixels cannot be made: Cannot "
               "allocate memory");
}

TEST_F(CallErrorsTest, AFailedSaveNamesTheFileAndTheSystemsReason) {
  const std::string missing = temp_path("missing") + "/picture.bmp";
  EXPECT_FALSE(save_image(missing.c_str(), 0, 0, 31, 23, false, nullptr));
  EXPECT_EQ(get_error_text(), "save_image: " + missing + ": No such file or directory");

  const std::string folder = temp_path("");
  EXPECT_FALSE(save_image(folder.c_str(), 0, 0, 31, 23, false, nullptr));
  EXPECT_EQ(get_error_text(), "save_image: " + folder + ": Is a directory");

  // No name and no answer from the dialog.
  EXPECT_FALSE(save_image(nullptr, 0, 0, 31, 23, false, nullptr));
  EXPECT_STREQ(get_error_text(), "save_image: no file name was chosen");

  // A save that works leaves the text of the last failure.
  EXPECT_TRUE(save_image(temp_path("fine.bmp").c_str(), 0, 0, 31, 23, false, nullptr));
  EXPECT_STREQ(get_error_text(), "save_image: no file name was chosen");
}

TEST_F(CallErrorsTest, AFailedPrintGivesThePrintingSystemsText) {
  desktop::headless_backend()->queue_print_answer(printing::PrintAnswer{});
  EXPECT_FALSE(print_picture(nullptr, 2.0, 0.5, 0.5, 0, 0, 31, 23, false, nullptr));
  EXPECT_STREQ(get_error_text(), "print_picture: the print dialog was cancelled");

  printing::PrintAnswer no_resolution;
  no_resolution.kind = printing::PrintAnswer::Kind::pdf_file;
  no_resolution.name = temp_path("page.pdf");
  no_resolution.dpi_x = 0;
  desktop::headless_backend()->queue_print_answer(no_resolution);
  EXPECT_FALSE(print_picture(nullptr, 2.0, 0.5, 0.5, 0, 0, 31, 23, false, nullptr));
  EXPECT_STREQ(get_error_text(), "print_picture: The printer reports no resolution.");
}

TEST_F(CallErrorsTest, AnInstalledHeadlessBackendStillTakesInput) {
  // Tests inject input into the backend they installed: nothing may treat it as inputless.
  EXPECT_TRUE(is_headless());
  EXPECT_FALSE(desktop::headless_without_input());
}

}  // namespace
}  // namespace vesk::test
