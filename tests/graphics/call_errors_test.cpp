// What a program reads of its failures: the last error code (read and cleared, shared by the
// threads drawing into a window, the thread's own while it has none) and the thread's error text
// (kept until the thread asks again), for every refused call and for failed opens, files, saves
// and prints.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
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

// A file of these bytes in the test's folder.
std::string write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

struct Failure {
  // What get_error_text gives after the call; one ending in ": " is its beginning, the decoder's
  // own words following.
  std::string text;
  std::function<bool()> call;  // false when the call failed
};

// Every call that fails for something other than its arguments: a file, the system, the
// printer, a cancelled dialog.
std::vector<Failure> failures(const std::string& folder) {
  std::filesystem::create_directory(folder);
  const std::string missing = folder + "/missing.png";
  const std::string foreign = write_file(folder + "/notes.png", std::string(300, 'x'));
  // A picture the library wrote, cut short.
  const std::string whole = folder + "/whole.bmp";
  EXPECT_TRUE(save_image(whole.c_str(), 0, 0, 31, 23, false, nullptr));
  const std::string cut = folder + "/cut.bmp";
  std::filesystem::copy_file(whole, cut);
  std::filesystem::resize_file(cut, std::filesystem::file_size(whole) - 40);
  const std::string no_folder = folder + "/none/picture.bmp";
  return {
      {"load_image: " + missing + ": No such file or directory",
       [=] { return load_image(missing.c_str(), 0, 0); }},
      {"load_image: " + foreign + ": ", [=] { return load_image(foreign.c_str(), 0, 0); }},
      {"load_image: " + cut + ": ", [=] { return load_image(cut.c_str(), 0, 0); }},
      {"image_file_size: " + missing + ": No such file or directory",
       [=] { return image_file_size(missing.c_str(), nullptr, nullptr); }},
      {"image_file_size: " + foreign + ": ",
       [=] { return image_file_size(foreign.c_str(), nullptr, nullptr); }},
      {"save_image: " + no_folder + ": No such file or directory",
       [=] { return save_image(no_folder.c_str(), 0, 0, 31, 23, false, nullptr); }},
      {"save_image: " + folder + ": Is a directory",
       [=] { return save_image(folder.c_str(), 0, 0, 31, 23, false, nullptr); }},
      {"save_image: no file name was chosen",
       [] { return save_image(nullptr, 0, 0, 31, 23, false, nullptr); }},
      {"print_picture: the print dialog was cancelled",
       [] {
         desktop::headless_backend()->queue_print_answer(printing::PrintAnswer{});
         return print_picture(nullptr, 2.0, 0.5, 0.5, 0, 0, 31, 23, false, nullptr);
       }},
      {"open_graph_window: a window of 32767 x 32767 pixels cannot be made: Cannot allocate "
       "memory",
       [] { return open_graph_window(32767, 32767, "huge", 0, 0, false, false) >= 0; }},
  };
}

TEST_F(CallErrorsTest, EveryFailureOfAFileOrTheSystemSetsErrorFailed) {
  const int window = get_current_window();
  for (const Failure& failure : failures(temp_path("files"))) {
    SCOPED_TRACE(failure.text);
    ASSERT_EQ(get_last_error(), 0);
    EXPECT_FALSE(failure.call());
    EXPECT_EQ(get_current_window(), window);
    EXPECT_EQ(get_last_error(), ERROR_FAILED);
    const std::string text = get_error_text();
    if (failure.text.ends_with(": "))
      EXPECT_TRUE(text.starts_with(failure.text) && text.size() > failure.text.size()) << text;
    else
      EXPECT_EQ(text, failure.text);
    EXPECT_EQ(get_last_error(), 0) << "reading clears the code";
  }
}

TEST_F(CallErrorsTest, ArgumentsRefusedByCallsThatNeedNoWindowSetErrorBadArgument) {
  std::vector<Refusal> refused = {
      {"image_file_size: file_name is null", [] { image_file_size(nullptr, nullptr, nullptr); }},
      {"set_text_encoding: encoding 7 is not TEXT_WINDOWS_1252 or TEXT_UTF8",
       [] { set_text_encoding(7); }},
      {"open_graph_window: a window of 0 x 10 pixels cannot be made: a side is below 1 pixel",
       [] { open_graph_window(0, 10, "none", 0, 0, false, false); }},
  };
  // Needs the current window, without a window handle.
  const Refusal width = {
      "print_picture: The picture's width must be a positive number of inches.",
      [] { print_picture(nullptr, 0.0, 0.5, 0.5, 0, 0, 31, 23, false, nullptr); }};
  for (const bool with_window : {true, false}) {
    if (with_window) {
      refused.push_back(width);
    } else {
      refused.pop_back();
      close_graph_window(-2);
    }
    for (const Refusal& refusal : refused) {
      SCOPED_TRACE(refusal.text);
      SCOPED_TRACE(with_window ? "with a window" : "without a window");
      ASSERT_EQ(get_last_error(), 0);
      refusal.call();
      EXPECT_EQ(get_last_error(), ERROR_BAD_ARGUMENT);
      EXPECT_STREQ(get_error_text(), refusal.text);
    }
  }
  EXPECT_EQ(ERROR_BAD_ARGUMENT, -11) << "the published value";
}

TEST_F(CallErrorsTest, WithoutACurrentWindowTheCodeIsTheThreadsOwn) {
  const std::string missing = temp_path("missing.gif");
  close_graph_window(-2);
  ASSERT_EQ(get_current_window(), -3);
  EXPECT_FALSE(image_file_size(missing.c_str(), nullptr, nullptr));
  // Another thread without a window has a code of its own, untouched by this one's failure.
  int other_before = 1, other_after = 1;
  std::thread([&] {
    other_before = get_last_error();
    EXPECT_FALSE(image_file_size("", nullptr, nullptr));
    other_after = get_last_error();
  }).join();
  EXPECT_EQ(other_before, 0);
  EXPECT_EQ(other_after, ERROR_FAILED);
  EXPECT_EQ(get_last_error(), ERROR_FAILED);
  EXPECT_EQ(get_last_error(), 0);

  // A window opened and closed meanwhile leaves the thread's code where it was.
  EXPECT_FALSE(image_file_size(missing.c_str(), nullptr, nullptr));
  ASSERT_GE(open_graph_window(8, 8, "between", 0, 0, false, false), 0);
  EXPECT_EQ(get_last_error(), 0) << "the new window's code";
  EXPECT_FALSE(image_file_size(missing.c_str(), nullptr, nullptr));
  close_graph_window(-1);
  EXPECT_EQ(get_last_error(), ERROR_FAILED) << "the failure before the window";
  EXPECT_EQ(get_last_error(), 0);
}

TEST_F(CallErrorsTest, WithAWindowTheFailuresCodeIsTheWindowsForEveryThreadDrawingThere) {
  // A thread following the process's window reads the failure of this thread's call.
  EXPECT_FALSE(image_file_size(temp_path("missing.jpg").c_str(), nullptr, nullptr));
  int read_there = 0;
  std::thread([&] { read_there = get_last_error(); }).join();
  EXPECT_EQ(read_there, ERROR_FAILED);
  EXPECT_EQ(get_last_error(), 0);
}

TEST_F(CallErrorsTest, TheTextReturnedStaysAsItIsUntilTheThreadAsksAgain) {
  const std::string long_name = temp_path(std::string(120, 'n') + ".png");
  // Longer still, in folders that do not exist.
  const std::string longer_name =
      temp_path("none/" + std::string(200, 'd') + "/" + std::string(200, 'e') + ".png");
  EXPECT_FALSE(image_file_size(long_name.c_str(), nullptr, nullptr));
  const char* kept = get_error_text();
  const std::string was = kept;
  ASSERT_EQ(was, "image_file_size: " + long_name + ": No such file or directory");

  // A shorter text would be written over the old one where it lies, a longer one needs new
  // memory: either way the text kept must not change (a freed one shows under the address
  // sanitizer).
  select_fill(99, 1);
  EXPECT_STREQ(kept, was.c_str());
  EXPECT_FALSE(load_image(longer_name.c_str(), 0, 0));
  EXPECT_STREQ(kept, was.c_str());
  // Another thread's failures and texts are its own.
  std::thread([] {
    set_line_style(9, 0, 1);
    EXPECT_STREQ(get_error_text(), "set_line_style: style 9 is not 0 to 4");
  }).join();
  EXPECT_STREQ(kept, was.c_str());

  // The next call gives the newest text, and keeps giving it, at one address, until another
  // failure is asked for.
  const char* newest = get_error_text();
  EXPECT_EQ(std::string(newest), "load_image: " + longer_name + ": No such file or directory");
  EXPECT_EQ(get_error_text(), newest);
  EXPECT_EQ(get_error_text(), newest);
  select_fill(-5, 1);
  EXPECT_EQ(std::string(newest), "load_image: " + longer_name + ": No such file or directory");
  EXPECT_STREQ(get_error_text(), "select_fill: pattern -5 is not 0 to 12");
}

TEST_F(CallErrorsTest, AnInstalledHeadlessBackendStillTakesInput) {
  // Tests inject input into the backend they installed: nothing may treat it as inputless.
  EXPECT_TRUE(is_headless());
  EXPECT_FALSE(desktop::headless_without_input());
}

}  // namespace
}  // namespace vesk::test
