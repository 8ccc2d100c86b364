// set_window_title, set_cursor_shape and set_cursor_visible on the current window: what reaches
// the window system, what is refused, and a title that changes neither the frame nor the drag.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "graphics/window/page_lock.h"
#include "platform/desktop/messages.h"
#include "platform/desktop/queue.h"
#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

using Cursor = desktop::HeadlessBackend::Cursor;
using desktop::CursorShape;

// Sets the title and cursor of the current window and compares them with what the headless backend
// received. The backend's title and cursor are empty until a call sets them, even for a window
// opened with a title, so an empty value shows that nothing was asked for. The library keeps its
// own copy of the title in the window's record, which record_title reads under a PageLock because
// a click handler may change it on the window's thread. The text encoding outlives a window, so
// TearDown sets it back for the next test.
class WindowLookTest : public LibraryTest {
 protected:
  void TearDown() override {
    set_text_encoding(TEXT_WINDOWS_1252);
    LibraryTest::TearDown();
  }
  static desktop::Window& window() { return *current().window_handle; }
  static std::string record_title() {
    const PageLock lock(current());
    return current().title;
  }
};

TEST_F(WindowLookTest, TheTitleIsReadInTheTextEncodingAndPrintedAsTheWindowsTitle) {
  ASSERT_GE(open_graph_window(40, 30, "Start", 0, 0, false, false), 0);
  struct Case {
    int encoding;
    const char* title;
    std::string utf8;
  };
  // In Windows-1252, \xe9 is U+00E9 and takes two bytes in UTF-8, while \x96 (U+2013) and \x80
  // (U+20AC) take three each. A null title counts as an empty one.
  const Case cases[] = {
      {TEXT_WINDOWS_1252, "Caf\xe9 \x96 5 \x80", "Caf\xc3\xa9 \xe2\x80\x93 5 \xe2\x82\xac"},
      {TEXT_UTF8, "Score \xe2\x98\x85 12", "Score \xe2\x98\x85 12"},
      {TEXT_UTF8, "bad \xff end", "bad \xef\xbf\xbd end"},  // malformed: U+FFFD
      {TEXT_WINDOWS_1252, "", ""},
      {TEXT_WINDOWS_1252, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    // Must come before the title, which is converted with the encoding in force when it is set.
    set_text_encoding(c.encoding);
    EXPECT_TRUE(set_window_title(c.title));
    EXPECT_EQ(headless().title(window()), c.utf8);
    EXPECT_EQ(record_title(), c.utf8) << "what print_picture prints as the window's title";
  }
  // Neither the malformed byte nor the null title counts as an error.
  EXPECT_EQ(get_last_error(), 0);
}

TEST_F(WindowLookTest, AChangedTitleKeepsWhatTheFrameDoes) {
  // A window opened without a title is dragged by its whole frame whatever title it gets, and a
  // titled window's frame never starts to drag when its title is emptied.
  struct Case {
    const char* opened_with;
    const char* changed_to;
    desktop::Result frame_hit;
  };
  const Case cases[] = {{"", "Now titled", desktop::HTCAPTION}, {"Titled", "", desktop::HTBORDER}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opened_with);
    // Each case opens a further window, which becomes the current one that window() returns.
    ASSERT_GE(open_graph_window(40, 30, c.opened_with, 100, 100, false, false), 0);
    ASSERT_TRUE(set_window_title(c.changed_to));
    // The frame's top-left pixel, as the headless backend lays the window out.
    EXPECT_EQ(desktop::send_message(&window(), desktop::WM_NCHITTEST, 0,
                                    desktop::make_point_param(100, 100)),
              c.frame_hit);
    // The flag records how the window was opened and does not follow later titles.
    EXPECT_EQ(window().params().titled, c.opened_with[0] != '\0');
  }
}

TEST_F(WindowLookTest, CursorShapesAndVisibilityReachTheWindowAndBadShapesAreRefused) {
  ASSERT_GE(open_graph_window(40, 30, "Cursor", 0, 0, false, false), 0);
  EXPECT_EQ(headless().cursor(window()), std::nullopt) << "a new window asked for a pointer";
  struct Step {
    int shape;  // -1: set_cursor_visible instead
    bool visible;
    Cursor expected;
  };
  // The steps build on each other, because shape and visibility are kept apart: a shape chosen
  // while the pointer is hidden leaves it hidden, and showing it again brings back the latest
  // shape, here wait.
  const Step steps[] = {
      {CURSOR_SHAPE_CROSSHAIR, true, {CursorShape::crosshair, true}},
      {CURSOR_SHAPE_HAND, true, {CursorShape::hand, true}},
      {-1, false, {CursorShape::hand, false}},
      {CURSOR_SHAPE_TEXT, true, {CursorShape::text, false}},
      {CURSOR_SHAPE_WAIT, true, {CursorShape::wait, false}},
      {-1, true, {CursorShape::wait, true}},
      {CURSOR_SHAPE_ARROW, true, {CursorShape::arrow, true}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.shape);
    EXPECT_TRUE(s.shape < 0 ? set_cursor_visible(s.visible) : set_cursor_shape(s.shape));
    EXPECT_EQ(headless().cursor(window()), s.expected);
  }
  EXPECT_EQ(get_last_error(), 0);
  // Starts from a shape other than the arrow, so a refused call that fell back to the arrow would
  // be noticed.
  ASSERT_TRUE(set_cursor_shape(CURSOR_SHAPE_CROSSHAIR));
  // -1 and 5 lie just outside the valid 0 to 4. Here -1 really is passed as a shape, unlike in the
  // steps above.
  for (const int bad : {-1, 5, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(set_cursor_shape(bad));
    EXPECT_EQ(get_last_error(), ERROR_BAD_ARGUMENT);
    EXPECT_EQ(std::string(get_error_text()),
              "set_cursor_shape: shape " + std::to_string(bad) + " is not 0 to 4");
    EXPECT_EQ(headless().cursor(window()), (Cursor{CursorShape::crosshair, true}));
  }
}

TEST_F(WindowLookTest, EachWindowKeepsItsOwnLookAndAClickHandlerMayChangeIt) {
  ASSERT_GE(open_graph_window(40, 30, "A", 0, 0, false, false), 0);
  desktop::Window* a = &window();
  // Hiding the pointer before any shape is chosen reports the arrow, as checked at the end.
  ASSERT_TRUE(set_cursor_visible(false));
  ASSERT_GE(open_graph_window(40, 30, "B", 0, 0, false, false), 0);
  desktop::Window* b = &window();
  // On the window's own thread: the change is made there at once, without waiting for itself.
  set_click_handler(CLICK_LEFT_DOWN, [](int, int) {
    set_window_title("clicked");
    set_cursor_shape(CURSOR_SHAPE_HAND);
  });
  headless().inject(b, desktop::WM_LBUTTONDOWN, desktop::MK_LBUTTON, 0);
  // The handler runs on b's thread and sets the title before the cursor, so seeing the title does
  // not prove that the cursor has arrived; each is awaited on its own.
  ASSERT_TRUE(eventually([&] { return headless().title(*b) == "clicked"; }));
  ASSERT_TRUE(eventually([&] { return headless().cursor(*b).has_value(); }));
  EXPECT_EQ(headless().cursor(*b), (Cursor{CursorShape::hand, true}));
  EXPECT_EQ(headless().cursor(*a), (Cursor{CursorShape::arrow, false}));
  // A was opened with a title but never given one by set_window_title, so a value here would mean
  // that the click had changed the wrong window.
  EXPECT_EQ(headless().title(*a), std::nullopt);
}

}  // namespace
}  // namespace vesk::test
