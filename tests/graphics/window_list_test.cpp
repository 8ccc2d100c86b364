// Opening and closing windows: ids, the window list and the current window.
#include <gtest/gtest.h>

#include "platform/desktop/headless/headless_backend.h"
#include "platform/desktop/messages.h"
#include "platform/desktop/queue.h"
#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

// Opens and closes windows through the public calls and checks the ids, records, pages and
// headless screen that result. An id is the value window_count() had before the window was opened,
// and closed windows go on counting, so tests work from ids they were given instead of fixed
// numbers. To close_graph_window, -1 means the current window and -2 all open ones. Drawing
// changes a page at once, but the screen follows when the window's thread paints, hence
// wait_painted before a screen is read. Cases that end the process, or need one with no window
// opened yet, run in a child process.
class WindowListTest : public LibraryTest {};

TEST_F(WindowListTest, IdsAreHandedOutInOrderAndNeverReused) {
  // Other tests in the same process may have opened windows already, so the first id need not be
  // 0.
  const int first_id = window_count();
  EXPECT_EQ(open_graph_window(40, 30, "one", 0, 0, false, false), first_id);
  close_graph_window(-1);
  EXPECT_EQ(get_current_window(), kNoCurrentWindow);
  EXPECT_EQ(open_graph_window(40, 30, "two", 0, 0, false, false), first_id + 1);
  EXPECT_EQ(window_count(), first_id + 2);
  // The closed window keeps its place in the list with a null handle, which is why the count still
  // rises by two.
  EXPECT_EQ(window_handle(first_id), nullptr);
  EXPECT_NE(window_handle(first_id + 1), nullptr);
  EXPECT_EQ(get_current_window(), first_id + 1);
}

TEST_F(WindowListTest, CloseWithIdsThatNameNoWindowDoesNothing) {
  // Unlike drawing, closing without a current window is harmless and does not end the process.
  close_graph_window(-1);  // no current window
  const int id = open_graph_window(40, 30, "kept", 0, 0, false, false);
  // window_count() is the first id not handed out yet, the nearest value past the end; -5 and -3
  // are negatives that have no meaning of their own here.
  for (int bad : {window_count(), -5, -3, 1 << 30}) {
    close_graph_window(bad);
    EXPECT_EQ(get_current_window(), id) << bad;
    EXPECT_NE(window_handle(id), nullptr) << bad;
  }
}

TEST_F(WindowListTest, CloseAllClosesEveryOpenWindowAndLeavesNoCurrentWindow) {
  const int a = open_graph_window(20, 20, "a", 0, 0, false, false);
  const int b = open_graph_window(20, 20, "b", 0, 0, false, false);
  const int c = open_graph_window(20, 20, "c", 0, 0, false, false);
  // One window is closed beforehand, so closing all must also cope with an entry that is already
  // gone.
  close_graph_window(b);
  EXPECT_EQ(get_current_window(), c);
  close_graph_window(-2);
  for (int id : {a, b, c}) EXPECT_EQ(window_handle(id), nullptr);
  EXPECT_EQ(get_current_window(), kNoCurrentWindow);
}

TEST_F(WindowListTest, ClosingAnotherWindowKeepsTheCurrentOneDrawing) {
  const int a = open_graph_window(20, 20, "a", 0, 0, false, false);
  const int b = open_graph_window(20, 20, "b", 0, 0, false, false);
  close_graph_window(a);
  EXPECT_EQ(get_current_window(), b);
  // The line includes its end point, so (5, 0) is white, and page() reads the current window,
  // which is still b.
  draw_line(0, 0, 5, 0);
  EXPECT_EQ(page(0).bitmap().at(5, 0), 0xFFFFFFu);
}

TEST_F(WindowListTest, LookupWithAHandleFindsThatWindowWhileAnotherIsCurrent) {
  const int a = open_graph_window(20, 20, "a", 0, 0, false, false);
  desktop::Window* handle_a = window_handle(a);
  // The pointer is kept across the next open: a record must stay at its address when the list
  // grows.
  WindowRecord* record_a = lookup_window(handle_a);
  open_graph_window(30, 30, "b", 0, 0, false, false);
  EXPECT_EQ(lookup_window(handle_a), record_a);
  EXPECT_EQ(record_a->width, 20);
  EXPECT_NE(lookup_window(nullptr), record_a);
}

TEST_F(WindowListTest, NewWindowHasItsMenuAndIsShown) {
  open_graph_window(64, 48, "menu", 0, 0, false, false);
  desktop::Window* w = current().window_handle;
  // The comparison covers order, ids and texts alike, so adding or moving an entry means changing
  // this list.
  const std::vector<desktop::MenuEntry> expected{{0, ""},
                                                 {4, "Save image as..."},
                                                 {1, "Print 2\" wide..."},
                                                 {2, "Print 4.5\" wide..."},
                                                 {3, "Print 7\" wide..."},
                                                 {0, ""},
                                                 {5, "Copy image"}};
  EXPECT_EQ(w->menu(), expected);
  EXPECT_TRUE(desktop::headless_backend()->visible(*w));
  EXPECT_TRUE(w->params().titled);
  // An empty title at opening is what makes a window untitled.
  open_graph_window(64, 48, "", 0, 0, false, false);
  EXPECT_FALSE(current().window_handle->params().titled);
}

TEST_F(WindowListTest, SizesBelowOnePixelAreRefused) {
  const int before = window_count();
  for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-1, 10}, {10, -5}}) {
    EXPECT_EQ(open_graph_window(w, h, "bad", 0, 0, false, false), -1);
  }
  // A refused size uses up no id.
  EXPECT_EQ(window_count(), before);
}

TEST_F(WindowListTest, NewWindowIsClearedAndDrawsInWhite) {
  open_graph_window(16, 12, "fresh", 0, 0, false, false);
  EXPECT_EQ(count_pixels(page(0).bitmap(), {0, 0, 16, 12}, 0), 16 * 12);
  EXPECT_EQ(current().draw_color, 15);
  EXPECT_EQ(current().fill_pattern, 1);
  EXPECT_EQ(current().fill_color, 15);
  // The record above holds palette numbers, while the page's pen and brush hold the pixel value
  // they turn into: 15 becomes 0xFFFFFF.
  EXPECT_EQ(page(0).pen().color, 0xFFFFFFu);
  EXPECT_EQ(page(0).brush(), raster::Brush::solid(0xFFFFFF));
}

TEST_F(WindowListTest, DoubleBufferedWindowDrawsOnPageOneAndShowsPageZero) {
  open_graph_window(16, 12, "buffered", 0, 0, true, false);
  EXPECT_EQ(current().drawing_page, 1);
  EXPECT_EQ(current().shown_page, 0);
  wait_painted();
  draw_line(0, 5, 15, 5);
  fill_bar(2, 8, 4, 9);
  wait_painted();
  EXPECT_EQ(count_pixels(page(1).bitmap(), {0, 5, 16, 6}, 0xFFFFFF), 16);
  // The bar's corners are inclusive: columns 2 to 4 and rows 8 to 9 make 3 x 2 pixels.
  EXPECT_EQ(count_pixels(page(1).bitmap(), {2, 8, 5, 10}, 0xFFFFFF), 6);
  EXPECT_EQ(count_pixels(page(0).bitmap(), {0, 0, 16, 12}, 0xFFFFFF), 0);
  EXPECT_EQ(count_pixels(current().window_handle->screen(), {0, 0, 16, 12}, 0xFFFFFF), 0);
}

TEST_F(WindowListTest, ScreenShowsTheShownPageAfterPainting) {
  open_graph_window(50, 40, "screen", 0, 0, false, false);
  set_draw_color(12);
  draw_line(3, 4, 45, 30);
  select_fill(9, 4);
  fill_bar(10, 10, 30, 35);
  draw_text_at(2, 20, "Hi");
  wait_painted();
  const raster::Bitmap& screen = current().window_handle->screen();
  const raster::Bitmap& shown = page(0).bitmap();
  // Sizes are asserted first so that the loop below reads both bitmaps within their bounds.
  ASSERT_EQ(screen.width(), shown.width());
  ASSERT_EQ(screen.height(), shown.height());
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      ASSERT_EQ(screen.at(x, y), shown.at(x, y)) << x << "," << y;
}

TEST_F(WindowListTest, PaintAfterMovingTheOriginShowsThePageUnshifted) {
  open_graph_window(30, 30, "origin", 0, 0, false, false);
  draw_line(0, 0, 0, 0);
  wait_painted();
  set_view_area(10, 5, 30, 30, 0);
  draw_line(0, 0, 0, 0);  // window pixel (10, 5)
  // Repaints the whole window while the origin is at (10, 5). A paint that applied the origin
  // would move the two pixels to (10, 5) and (20, 10).
  current().window_handle->invalidate(std::nullopt);
  wait_painted();
  const raster::Bitmap& screen = current().window_handle->screen();
  EXPECT_EQ(screen.at(0, 0), 0xFFFFFFu);
  EXPECT_EQ(screen.at(10, 5), 0xFFFFFFu);
  EXPECT_EQ(count_pixels(screen, {0, 0, 30, 30}, 0xFFFFFF), 2);
}

TEST_F(WindowListTest, UntitledWindowIsDraggedByItsFrame) {
  open_graph_window(40, 30, "", 100, 100, false, false);
  desktop::Window* w = current().window_handle;
  const desktop::Point client = {100 + 10, 100 + 10};
  // The backend's counter runs on across tests, so only the difference is checked: the frame press
  // adds one and the client press none.
  const auto before = desktop::headless_backend()->move_drags();
  // On the frame, then in the client area.
  desktop::post_message(w, desktop::WM_FRAMEPRESS, 0, desktop::make_point_param(100, 100));
  desktop::post_message(w, desktop::WM_FRAMEPRESS, 0,
                        desktop::make_point_param(client.x, client.y));
  // Posted messages are handled in order: once a later one is, both presses have been.
  { WindowThreadHold hold; }
  EXPECT_EQ(desktop::headless_backend()->move_drags(), before + 1);
}

TEST_F(WindowListTest, HitTestOfATitledWindowIsTheDefault) {
  open_graph_window(40, 30, "titled", 100, 100, false, false);
  desktop::Window* w = current().window_handle;
  const auto hit =
      desktop::send_message(w, desktop::WM_NCHITTEST, 0, desktop::make_point_param(100, 100));
  EXPECT_NE(hit, desktop::HTCAPTION);
  EXPECT_NE(hit, desktop::HTCLIENT);
}

TEST_F(WindowListTest, CloseRequestIsIgnoredWithoutCloseExits) {
  open_graph_window(20, 20, "stays", 0, 0, false, false);
  // The request is answered with 1 and the window lives on, as the line drawn next shows.
  EXPECT_EQ(desktop::send_message(current().window_handle, desktop::WM_CLOSE, 0, 0), 1);
  draw_line(0, 0, 3, 0);
  EXPECT_EQ(page(0).bitmap().at(3, 0), 0xFFFFFFu);
}

using WindowListDeathTest = WindowListTest;

// The last argument of open_graph_window turns a close request into the end of the process with
// code 0; code 3 would mean that send_message had returned.
TEST_F(WindowListDeathTest, CloseRequestEndsTheProcessWithCloseExits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        open_graph_window(20, 20, "exits", 0, 0, false, true);
        desktop::send_message(current().window_handle, desktop::WM_CLOSE, 0, 0);
        std::_Exit(3);  // not reached when the close request ends the process
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(WindowListDeathTest, AFreshProcessHandsOutZeroThenOne) {
  // In this style the child runs the test program anew up to the statement, instead of going on
  // from a fork of a process whose window threads and window count already exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child process starts with no window ever opened.
  EXPECT_EXIT(
      {
        const int first = open_graph_window(20, 20, "first", 0, 0, false, false);
        close_graph_window(first);
        const int second = open_graph_window(20, 20, "second", 0, 0, false, false);
        const bool as_expected = first == 0 && second == 1 && window_count() == 2 &&
                                 window_handle(0) == nullptr && get_current_window() == 1;
        std::exit(as_expected ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(WindowListDeathTest, DrawingWithoutACurrentWindowFailsWithItsMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(draw_line(0, 0, 1, 1), ::testing::ExitedWithCode(1),
              "Drawing operation was attempted when there was no current window\\.");
  open_graph_window(20, 20, "closed", 0, 0, false, false);
  open_graph_window(20, 20, "current", 0, 0, false, false);
  // Closes the second window, which is current. The first is still open but does not take its
  // place, so even setting a colour ends the process.
  close_graph_window(-1);
  EXPECT_EXIT(set_draw_color(3), ::testing::ExitedWithCode(1), "no current window");
}

}  // namespace
}  // namespace vesk::test
