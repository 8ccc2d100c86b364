// Every public call with the arguments a careless or hostile program may pass: the extremes of
// int, zero and negatives, null, empty and huge texts, every byte, patterns out of range,
// unknown and closed ids. None may crash (the sanitizer builds run this too); each gives its
// documented result and leaves the window working.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/desktop/headless/headless_backend.h"
#include "platform/raster/text_encoding.h"
#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

// The tests pair these values in nested loops, giving 100 pairs each. INT_MIN + 1 is the lowest
// int whose negation still fits, -65536 and 65535 lie outside 16 signed bits, and 47 is the last
// row of the 48-row test window.
const std::vector<int> kInts = {INT_MIN, INT_MIN + 1, -65536, -1,          0,
                                1,       47,          65535,  INT_MAX - 1, INT_MAX};

// Starts at 1 because a zero byte would end the text for calls that take a C string; the result
// holds 255 characters. The counter is an int, since an unsigned char would wrap at 0xFF and the
// loop would not end.
std::string every_byte() {
  std::string s;
  for (int b = 1; b <= 0xFF; ++b) s += static_cast<char>(b);
  return s;
}

class BadInputTest : public LibraryTest {
 protected:
  // The literals in the tests rest on this size: columns run 0 to 63 and rows 0 to 47. A failed
  // ASSERT here keeps the test body from running without a window.
  void SetUp() override { ASSERT_GE(open_graph_window(64, 48, "bad", 0, 0, false, false), 0); }

  // The window still draws where it is told: a white line on row 0 of a black window.
  void expect_window_works() {
    // Must come first: the tests leave extreme view areas, colours and fills behind, which would
    // otherwise decide where and how the check line is drawn.
    reset_drawing_state();
    select_fill(1, 0);
    fill_bar(0, 0, 63, 47);
    set_draw_color(15);
    draw_line(0, 0, 9, 0);
    // Both ends of the line are drawn, so columns 0 to 9 give 10 pixels. An exact count also shows
    // that the black bar wiped whatever the test had left on row 0.
    EXPECT_EQ(count_pixels(page(0).bitmap(), {0, 0, 64, 1}, 0xFFFFFF), 10);
  }
};

TEST_F(BadInputTest, OpenRefusesSizesThatCannotBeAndTakesAnyTitleAndPlace) {
  for (int w : kInts) {
    for (int h : {INT_MIN, 0, 1, INT_MAX}) {
      // With these heights only 1 can fit, so just 1 x 1 and 47 x 1 open; 65535 is already over
      // the limit of 32767.
      const bool fits = w >= 1 && w <= 32767 && h >= 1 && h <= 32767;
      const int id = open_graph_window(w, h, "size", 0, 0, false, false);
      EXPECT_EQ(id >= 0, fits) << w << " x " << h;
      if (id >= 0) close_graph_window(id);
    }
  }
  const std::string huge(1 << 20, 'T');
  const std::string bytes = every_byte();
  // The cast gives the list one element type; a bare nullptr beside const char* would not compile.
  for (const char* title : {static_cast<const char*>(nullptr), "", huge.c_str(), bytes.c_str()}) {
    for (int place : {INT_MIN, -1, 0, INT_MAX}) {
      // The place also drives the two flags: negative sets the first, positive the second, and 0
      // neither.
      const int id = open_graph_window(20, 10, title, place, place, place<0, place> 0);
      ASSERT_GE(id, 0) << place;
      // Kept as UTF-8, each byte read as its Windows-1252 character.
      EXPECT_EQ(current().title,
                title != nullptr ? raster::to_utf8(title, raster::TextEncoding::windows_1252) : "");
      close_graph_window(id);
    }
  }
}

TEST_F(BadInputTest, DrawingCallsTakeAnyCoordinates) {
  for (int a : kInts) {
    for (int b : kInts) {
      // With a = INT_MIN and b = INT_MAX the sides span 2^32 pixels, more than an int difference
      // can hold. This call reverses one axis whenever a and b differ; the next reverses both or
      // neither.
      fill_bar(a, b, b, a);
      fill_bar(a, a, b, b);
      draw_line(a, b, b, a);
      draw_line(a, a, b, b);
      set_position(a, b);
      // Starts from the position set just above, so both ends of this line are extreme.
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
  // The last round leaves a view with all corners at INT_MAX, so this passes only if the reset
  // inside also undoes the view area.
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
  // A valid pattern other than the 1 used above, so that a refused call which still stored
  // something would show.
  select_fill(2, 4);
  // 13 is the first value past the range. 256 and INT_MIN would both become the valid 0 if cut
  // down to a byte.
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
    // x serves as both coordinates; 0 and 30 lie inside the window, so the huge text starts in
    // view and runs far past the right edge.
    for (int x : {INT_MIN, -100, 0, 30, INT_MAX}) draw_text_at(x, x, text);
  }
  expect_window_works();
}

TEST_F(BadInputTest, SaveRefusesNamesItCannotWriteAndClampsAnyArea) {
  EXPECT_FALSE(save_image(nullptr, 0, 0, 10, 10, false, nullptr));
  EXPECT_FALSE(save_image("", 0, 0, 10, 10, false, nullptr));
  EXPECT_FALSE(save_image("/nonexistent-folder/x.bmp", 0, 0, 10, 10, false, nullptr));
  const std::string path = temp_path("area.bmp");
  // The corners are (a, b) and (b, a), so many areas are reversed or wholly outside the window,
  // yet each save must succeed. Every round writes over the same file.
  for (int a : {INT_MIN, -1, 0, INT_MAX})
    for (int b : {INT_MIN, 0, 63, INT_MAX})
      EXPECT_TRUE(save_image(path.c_str(), a, b, b, a, a < 0, nullptr)) << a << "," << b;
  expect_window_works();
}

TEST_F(BadInputTest, CloseIgnoresIdsThatNameNoOpenWindow) {
  const int id = get_current_window();
  const int closed = open_graph_window(10, 10, "closed", 0, 0, false, false);
  close_graph_window(closed);
  // -1 and -2 are left out because close_graph_window acts on them: either can leave the program
  // without a current window.
  for (int bad : {INT_MIN, -3, -4, closed, window_count(), window_count() + 1, INT_MAX})
    close_graph_window(bad);
  close_graph_window(closed);
  // The first window is still open but no longer current, as opening the second took its place.
  // That is why this test does not end with the drawing check.
  EXPECT_NE(window_handle(id), nullptr);
  EXPECT_EQ(get_current_window(), kNoCurrentWindow)
      << "closing the current window left none current";
}

TEST_F(BadInputTest, ShapesTakeAnyCoordinatesAndRefuseNegativeSizes) {
  for (int a : kInts) {
    for (int b : kInts) {
      draw_rectangle(a, b, b, a);
      put_pixel(a, b, 12);
      // Outside the 64 x 48 window a pixel reads as 0, even though colour 12 was put there just
      // before.
      if (a < 0 || b < 0 || a >= 64 || b >= 48) EXPECT_EQ(get_pixel(a, b), 0) << a << "," << b;
      flood_fill(a, b, 15);
      for (int r : {0, 1, 5, 100000, INT_MAX}) {
        draw_circle(a, b, r);
        fill_ellipse(a, b, r, r / 2);
        // a and b serve as the angles too, so these are as extreme as the centre.
        draw_arc(a, b, a, b, r);
        fill_pie_slice(a, b, b, a, r);
      }
    }
  }
  for (int bad : {INT_MIN, -1}) {
    current().last_error = 0;
    draw_circle(10, 10, bad);
    EXPECT_EQ(current().last_error, -11) << bad;
    current().last_error = 0;
    // The first radius is valid, so the refusal must come from the second.
    draw_ellipse(10, 10, 5, bad);
    EXPECT_EQ(current().last_error, -11) << bad;
    current().last_error = 0;
    fill_polygon(bad, nullptr);
    EXPECT_EQ(current().last_error, -11) << bad;
  }
  // Five x, y pairs, the last being (-1, 30), just left of the window.
  const int extremes[] = {INT_MIN, INT_MIN, INT_MAX, 0, 0, INT_MAX, INT_MAX, INT_MAX, -1, 30};
  draw_polygon(5, extremes);
  fill_polygon(5, extremes);
  current().last_error = 0;
  draw_polygon(3, nullptr);
  EXPECT_EQ(current().last_error, -11);
  expect_window_works();
}

TEST_F(BadInputTest, PagesStylesAlignmentsAndImagesOutOfRange) {
  struct Refusal {
    const char* call;
    // A plain function pointer is enough because none of the lambdas below captures anything.
    void (*make)();
  };
  const Refusal refusals[] = {
      {"drawing page -1", [] { set_drawing_page(-1); }},
      {"drawing page 4", [] { set_drawing_page(4); }},
      {"shown page INT_MIN", [] { set_shown_page(INT_MIN); }},
      {"shown page INT_MAX", [] { set_shown_page(INT_MAX); }},
      {"line style 5", [] { set_line_style(5, 0, 1); }},
      {"line style -1", [] { set_line_style(-1, 0, 1); }},
      {"line width 0", [] { set_line_style(0, 0, 0); }},
      {"line width INT_MIN", [] { set_line_style(0, 0, INT_MIN); }},
      {"horizontal alignment 3", [] { set_text_align(3, 0); }},
      {"vertical alignment -1", [] { set_text_align(0, -1); }},
      {"font height 0", [] { (void)set_font(nullptr, 0, FONT_REGULAR); }},
      {"font height INT_MAX", [] { (void)set_font("DejaVu Sans", INT_MAX, FONT_REGULAR); }},
      {"font style 4", [] { (void)set_font("DejaVu Sans", 16, 4); }},
      {"font family unknown", [] { (void)set_font("No Such Family", 16, FONT_REGULAR); }},
      {"null pattern", [] { set_fill_pattern(nullptr, 4); }},
      {"null image", [] { put_image(0, 0, nullptr, COPY_PUT); }},
      {"null image buffer", [] { get_image(0, 0, 3, 3, nullptr); }},
      {"put operation 5",
       [] {
         // A well-formed image, width 1, height 1 and one pixel, so that only the operation can be
         // refused.
         static const std::int32_t image[] = {1, 1, 0x123456};
         put_image(0, 0, image, 5);
       }},
      {"click kind 10", [] { keep_clicks(10, true); }},
      {"click kind -1", [] { set_click_handler(-1, nullptr); }},
      {"click kind INT_MIN", [] { (void)read_click(INT_MIN, nullptr, nullptr); }},
  };
  for (const Refusal& refusal : refusals) {
    current().last_error = 0;
    refusal.make();
    EXPECT_EQ(current().last_error, -11) << refusal.call;
    // Checked after every call, so a refused page number that was stored anyway is reported under
    // the call that did it.
    EXPECT_EQ(get_drawing_page(), 0) << refusal.call;
    EXPECT_EQ(get_shown_page(), 0) << refusal.call;
  }
  for (int a : kInts) {
    for (int b : kInts) {
      const unsigned size = image_size(a, a, b, b);
      // Reversed or oversized areas give 0 and are skipped. Corners 0 and 47 make 48 x 48 pixels:
      // 8 bytes of header plus 4 x 2304 is 9224. The upper bound keeps the buffers small.
      if (size != 0 && size <= 64u * 1024u) {
        std::vector<unsigned char> buffer(size);
        get_image(a, a, b, b, buffer.data());
        for (int op : {COPY_PUT, XOR_PUT, OR_PUT, AND_PUT, NOT_PUT})
          put_image(b, a, buffer.data(), op);
      }
    }
  }
  EXPECT_EQ(image_size(0, 0, INT_MAX, INT_MAX), 0u) << "more than an unsigned holds";
  EXPECT_EQ(text_width(nullptr), 0);
  // -7 is a marker: with no click waiting, read_click must return false and leave x as it was.
  int x = -7, y = -7;
  EXPECT_FALSE(read_click(CLICK_LEFT_DOWN, &x, &y));
  EXPECT_EQ(x, -7);
  get_mouse_position(nullptr, nullptr);
  EXPECT_FALSE(key_waiting());
  expect_window_works();
}

TEST_F(BadInputTest, WindowSelectionRefusesIdsThatNameNoOpenWindow) {
  const int id = get_current_window();
  const int closed = open_graph_window(10, 10, "closed", 0, 0, false, false);
  close_graph_window(closed);
  // Closing the second window left none current, so the first is selected again; the check after
  // the loop needs a current window that a refused selection could disturb.
  ASSERT_TRUE(select_window(id));
  for (int bad : {INT_MIN, -3, -2, -1, closed, window_count(), INT_MAX})
    EXPECT_FALSE(select_window(bad)) << bad;
  EXPECT_EQ(get_current_window(), id);
  expect_window_works();
}

TEST_F(BadInputTest, PrintRefusesSizesItCannotPrint) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN makes every ordered comparison false, so a test such as width <= 0 alone would let it
  // through. 1e300 is finite but far beyond what an int can hold.
  for (double width : {nan, inf, -inf, 1e300}) {
    EXPECT_FALSE(print_picture("t", width, 0.5, 0.5, 0, 0, INT_MAX, INT_MAX, false, nullptr))
        << width;
  }
  // The width is now a valid 2.0, which leaves the place as the extreme value, along with an area
  // whose corners start at INT_MIN.
  for (double place : {nan, inf, -inf, 1e300}) {
    EXPECT_FALSE(print_picture(nullptr, 2.0, place, place, INT_MIN, INT_MIN, 0, 0, true, nullptr))
        << place;
  }
  expect_window_works();
}

}  // namespace
}  // namespace vesk::test
