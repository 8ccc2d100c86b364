// Choosing the window and the pages: select_window, page flipping, close requests, clearing.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "desktop/window_thread.h"
#include "platform/desktop/headless/headless_backend.h"
#include "platform/desktop/messages.h"
#include "support/eventually.h"
#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

// Gives the page tests a way to count paints of the selected window. A test reads the count before
// it draws and compares differences, since opening the window may already have painted.
class WindowsPagesTest : public LibraryTest {
 protected:
  // Looks up the current window at each call, so a window must be open and selected, and counts
  // taken before and after a select_window belong to different windows.
  static std::size_t presents() {
    return desktop::headless_backend()->presents(*current().window_handle);
  }
};

TEST_F(WindowsPagesTest, SelectWindowSwitchesWhereDrawingGoes) {
  // With no window open the current id is -3; the same value must come back once the last window
  // is closed.
  EXPECT_EQ(get_current_window(), -3);
  const int first = open_graph_window(40, 30, "first", 0, 0, false, false);
  const int second = open_graph_window(50, 20, "second", 0, 0, false, false);
  EXPECT_EQ(get_current_window(), second);
  EXPECT_EQ(get_window_width(), 50);
  EXPECT_EQ(get_window_height(), 20);
  // Taken while the second window is current, because current() follows the selection. It lets the
  // test look at that window's page after the first is selected, and must not be used once the
  // second is closed.
  WindowRecord& second_record = current();

  ASSERT_TRUE(select_window(first));
  EXPECT_EQ(get_current_window(), first);
  EXPECT_EQ(get_window_width(), 40);
  EXPECT_EQ(get_window_height(), 30);
  draw_line(0, 5, 39, 5);
  // The line includes both its ends, x = 0 to 39, while the rectangle leaves out its right and
  // bottom edges: one row of 40 pixels.
  EXPECT_EQ(count_pixels(page(0).bitmap(), {0, 5, 40, 6}, 0xFFFFFF), 40);
  EXPECT_EQ(count_pixels(second_record.page_dc[0]->bitmap(), {0, 0, 50, 20}, 0xFFFFFF), 0);

  // A refused id must leave the selection alone. That includes -3, which reports that no window is
  // open and cannot itself be selected.
  for (int id : {-3, -1, 2, 99}) {
    EXPECT_FALSE(select_window(id)) << id;
    EXPECT_EQ(get_current_window(), first);
  }
  // Closing a window that is not selected leaves the selection where it was, and its id is refused
  // from then on.
  close_graph_window(second);
  EXPECT_FALSE(select_window(second));
  EXPECT_EQ(get_current_window(), first);
  close_graph_window(first);
  EXPECT_EQ(get_current_window(), -3);
  EXPECT_FALSE(select_window(first));
}

TEST_F(WindowsPagesTest, FlippingShowsThePageWithOnePaintEach) {
  open_graph_window(64, 48, "flip", 0, 0, false, false);
  // The paint for opening must be over before presents() is read below, or it would be counted as
  // a flip's.
  wait_painted();
  set_drawing_page(1);
  EXPECT_EQ(get_drawing_page(), 1);
  EXPECT_EQ(get_shown_page(), 0);
  {
    // Held for the whole block, so that a paint cannot empty the region before it is read and hide
    // a request that should not be there.
    WindowThreadHold hold;
    draw_line(0, 0, 63, 47);
    fill_ellipse(30, 20, 10, 8);
    draw_text_at(2, 2, "hidden");
    EXPECT_TRUE(region().empty());  // drawing on a hidden page asks for nothing
  }
  const std::size_t before = presents();
  for (int frame = 0; frame < 6; ++frame) {
    // Swaps between pages 0 and 1: page 0 is shown at the start, so frame 0 draws on page 1, frame
    // 1 on page 0, and so on.
    const int hidden = 1 - get_shown_page();
    set_drawing_page(hidden);
    select_fill(1, frame + 1);
    fill_bar(0, 0, 63, 47);
    draw_circle(32, 24, frame * 3);
    set_shown_page(hidden);
    wait_painted();
    // Three drawing steps and one flip make a single paint: frame 0 ends at before + 1, frame 5 at
    // before + 6.
    EXPECT_EQ(presents(), before + static_cast<std::size_t>(frame) + 1) << frame;
    // What the screen shows is the shown page, every pixel.
    const raster::Bitmap& screen = current().window_handle->screen();
    const raster::Bitmap& shown = page(hidden).bitmap();
    int differ = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) differ += screen.at(x, y) != shown.at(x, y);
    EXPECT_EQ(differ, 0) << frame;
  }
  {
    WindowThreadHold hold;
    // The loop ends with page 0 shown, so this is a real change of page and must ask for the whole
    // 64 x 48 window.
    set_shown_page(3);
    EXPECT_EQ(region(), (raster::Rect{0, 0, 64, 48}));
  }
}

// A program that draws now and then sees each drawing on the screen as its call returns: the
// call paints, with no wait for the window's thread.
TEST_F(WindowsPagesTest, DrawingAfterAPauseIsOnTheScreenWhenTheCallReturns) {
  struct Case {
    const char* name;
    void (*draw)();
    // Area to compare, right and bottom edges left out: the line from (2, 3) to (40, 3) gives {2,
    // 3, 41, 4}.
    raster::Rect box;
  };
  const Case cases[] = {
      {"line", [] { draw_line(2, 3, 40, 3); }, {2, 3, 41, 4}},
      {"bar", [] { fill_bar(10, 10, 30, 20); }, {10, 10, 31, 21}},
      {"text", [] { draw_text_at(5, 25, "Abc"); }, {5, 25, 40, 45}},
  };
  open_graph_window(64, 48, "pause", 0, 0, false, false);
  // Both colours must differ from black, as the drawn count below takes pixels other than 0 for
  // drawing.
  set_draw_color(14);
  select_fill(1, 12);
  wait_painted();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Checked again for each case, since the case before has just painted and the pause has to
    // come before this call too.
    ASSERT_TRUE(desktop::testing::owner_idle_for_a_frame(*current().window_handle));
    const std::size_t before = presents();
    c.draw();
    // There is deliberately no wait_painted() before this: the paint must be counted when the call
    // returns, and the empty region shows that none is left to do.
    EXPECT_EQ(presents(), before + 1);
    EXPECT_TRUE(region().empty());
    const raster::Bitmap& screen = current().window_handle->screen();
    const raster::Bitmap& shown = page(0).bitmap();
    int differ = 0;
    int drawn = 0;
    for (int y = c.box.top; y < c.box.bottom; ++y) {
      for (int x = c.box.left; x < c.box.right; ++x) {
        differ += screen.at(x, y) != shown.at(x, y);
        drawn += shown.at(x, y) != 0;
      }
    }
    EXPECT_EQ(differ, 0);
    // Equal pixels alone would also pass if neither the page nor the screen had been drawn on.
    EXPECT_GT(drawn, 0);
  }
}

TEST_F(WindowsPagesTest, OutOfRangePagesAreRefused) {
  open_graph_window(20, 20, "pages", 0, 0, false, false);
  // The pages are 0 to 3, so -1 and 4 are the nearest numbers outside.
  for (int bad : {-1, 4, 1000}) {
    // Cleared before each setter, so that the -11 comes from that call and not from the one
    // before.
    current().last_error = 0;
    set_drawing_page(bad);
    EXPECT_EQ(current().last_error, -11);
    current().last_error = 0;
    set_shown_page(bad);
    EXPECT_EQ(current().last_error, -11);
    EXPECT_EQ(get_drawing_page(), 0);
    EXPECT_EQ(get_shown_page(), 0);
  }
}

TEST_F(WindowsPagesTest, CloseButtonIsReportedOnce) {
  const int id = open_graph_window(20, 20, "close", 0, 0, false, false);
  EXPECT_FALSE(close_requested());
  // The request may take a moment to arrive, so the test polls for up to ten seconds instead of
  // asking once.
  desktop::headless_backend()->inject(current().window_handle, desktop::WM_CLOSE, 0, 0);
  // Asking takes the report: the poll stops at the first yes.
  EXPECT_TRUE(eventually([] { return close_requested(); }, std::chrono::seconds(10)));
  EXPECT_FALSE(close_requested());
  EXPECT_EQ(get_current_window(), id);  // the window stays open
  EXPECT_TRUE(select_window(id));
}

TEST_F(WindowsPagesTest, ClearWindowAndViewArea) {
  open_graph_window(30, 20, "clear", 0, 0, false, false);
  select_fill(1, 15);
  fill_bar(0, 0, 29, 19);
  set_back_color(4);
  // Right and bottom edges are left out: x 5 to 14 and y 4 to 9 make 10 x 6 = 60 pixels. The count
  // over the whole page is 60 too, so nothing outside the area was cleared.
  set_view_area(5, 4, 15, 10, 1);
  clear_view_area();
  // A reference to the page's own bitmap, so the count after clear_window() sees the new pixels.
  const raster::Bitmap& b = page(0).bitmap();
  EXPECT_EQ(count_pixels(b, {5, 4, 15, 10}, 0x800000), 60);
  EXPECT_EQ(count_pixels(b, {0, 0, 30, 20}, 0x800000), 60);
  set_back_color(2);
  clear_window();  // the whole page, viewport or not
  EXPECT_EQ(count_pixels(b, {0, 0, 30, 20}, 0x008000), 600);
}

}  // namespace
}  // namespace vesk::test
