/*
 * Drives default_window_procedure on headless windows in two ways. Hit testing, painting and the
 * messages answered with zero are called directly on the test's own thread, where the return value
 * can be checked. System commands that lead to further messages are posted to a WindowThread, and
 * the test reads back what that thread saw. Those tests call wait_for or sync before reading the
 * list, because the messages are handled on another thread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "desktop/headless_environment.h"
#include "desktop/window_thread.h"
#include "platform/desktop/queue.h"

namespace vesk::desktop {
namespace {

using testing::headless;
using testing::ScopedWindow;
using testing::test_params;
using testing::WindowThread;

// The width and height are the client area's, while left and top place the outer corner. The
// titled window's client area thus starts at (100 + 3, 50 + 3 + 30) = (103, 83), and its outer
// size is 206 by 136, so (305, 185) is the last pixel inside.
TEST(DefaultProcedure, HitTestAnswersFromTheWindowsFrame) {
  // Headless geometry: a 3-pixel frame on each side, a 30-pixel caption on titled windows.
  const WindowParams titled{
      .title = "t", .titled = true, .left = 100, .top = 50, .width = 200, .height = 100};
  // Negative positions check that a point keeps its signs when packed into the message parameter.
  // With no caption the client area starts at (-97, -47), and the last outer pixel is (-75, -35).
  const WindowParams untitled{
      .title = "", .titled = false, .left = -100, .top = -50, .width = 20, .height = 10};
  struct Case {
    const WindowParams* params;
    Point at;
    Result hit;
  };
  const Case cases[] = {
      {&titled, {103, 83}, HTCLIENT},    // first client pixel
      {&titled, {302, 182}, HTCLIENT},   // last client pixel
      {&titled, {100, 50}, HTBORDER},    // outer corner
      {&titled, {150, 60}, HTBORDER},    // caption
      {&titled, {102, 100}, HTBORDER},   // left frame
      {&titled, {303, 100}, HTBORDER},   // right frame
      {&titled, {305, 185}, HTBORDER},   // last outer pixel
      {&titled, {306, 100}, HTNOWHERE},  // right of the window
      {&titled, {150, 186}, HTNOWHERE},  // below it
      {&titled, {99, 60}, HTNOWHERE},    // left of it
      {&untitled, {-97, -47}, HTCLIENT},
      {&untitled, {-78, -38}, HTCLIENT},
      {&untitled, {-100, -50}, HTBORDER},
      {&untitled, {-90, -48}, HTBORDER},  // top frame, where a caption would be
      {&untitled, {-75, -35}, HTBORDER},
      {&untitled, {-74, -40}, HTNOWHERE},
      {&untitled, {-90, -51}, HTNOWHERE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.params->titled ? "titled " : "untitled ") << c.at);
    ScopedWindow w(*c.params);
    EXPECT_EQ(default_window_procedure(w.get(), WM_NCHITTEST, 0, make_point_param(c.at.x, c.at.y)),
              c.hit);
  }
}

TEST(DefaultProcedure, PaintValidatesTheUpdateRegion) {
  ScopedWindow w(test_params(20, 20));
  // Gives the paint something to validate; otherwise the empty region below could prove nothing.
  w->invalidate(Rect{1, 2, 3, 4});
  EXPECT_EQ(default_window_procedure(w.get(), WM_PAINT, 0, 0), 0);
  EXPECT_TRUE(w->update_region().empty());
}

TEST(DefaultProcedure, SystemCloseCommandPostsClose) {
  // The low four bits of the command are not looked at.
  for (WParam command : {WParam{SC_CLOSE}, WParam{SC_CLOSE | 0x2}, WParam{SC_CLOSE | 0xF}}) {
    WindowThread t;
    post_message(t.window(), WM_SYSCOMMAND, command, 0);
    // The close is posted while the command is being handled, so a sync alone could be answered
    // before it; wait for the close first.
    ASSERT_TRUE(t.wait_for(WM_CLOSE));
    ASSERT_TRUE(t.sync());
    EXPECT_EQ(t.seen_numbers({WM_PAINT, WindowThread::kSync}),
              (std::vector<unsigned>{WM_SYSCOMMAND, WM_CLOSE}));
  }
}

TEST(DefaultProcedure, KeyMenuDeliversTheChosenMenuCommand) {
  WindowThread t;
  // Queued before the command is posted, so that the choice is there when the window's thread
  // opens the menu.
  headless().queue_menu_choice(4);
  post_message(t.window(), WM_SYSCOMMAND, SC_KEYMENU, 0);
  // Two system commands are expected: the posted SC_KEYMENU and the one carrying the choice. The
  // count does not tell them apart, so the search below looks for parameter 4.
  ASSERT_TRUE(t.wait_for(WM_SYSCOMMAND, 2));
  const auto seen = t.seen();
  const auto chosen = std::find_if(seen.begin(), seen.end(), [](const Message& m) {
    return m.message == WM_SYSCOMMAND && m.wparam == 4;
  });
  EXPECT_NE(chosen, seen.end());
}

TEST(DefaultProcedure, KeyMenuWithoutAChoiceDeliversNothing) {
  WindowThread t;
  post_message(t.window(), WM_SYSCOMMAND, SC_KEYMENU, 0);
  ASSERT_TRUE(t.sync());
  EXPECT_EQ(t.seen_numbers({WM_PAINT, WindowThread::kSync}),
            (std::vector<unsigned>{WM_SYSCOMMAND}));
}

TEST(DefaultProcedure, OtherMessagesAreAnsweredWithZeroAndPostNothing) {
  ScopedWindow w(test_params(20, 20));
  struct Case {
    unsigned message;
    WParam wparam;
  };
  const Case cases[] = {{WM_CLOSE, 0},        {WM_DESTROY, 0},
                        {WM_KEYDOWN, VK_F10}, {WM_CHAR, 'x'},
                        {WM_LBUTTONDOWN, 1},  {WM_MOUSEWHEEL, 120},
                        {WM_SYSCOMMAND, 4},   {WM_SYSCOMMAND, SC_MINIMIZE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(default_window_procedure(w.get(), c.message, c.wparam, 0), 0);
  }
  // WM_CLOSE was among the cases: unlike the default procedure on Windows, this one does not
  // destroy the window for it.
  EXPECT_TRUE(w->alive());
  // Keeps get_message from blocking on an empty queue. A message posted by one of the cases would
  // come out first and make it return true.
  post_quit_message(0);
  Message m;
  EXPECT_FALSE(get_message(m));  // nothing was queued before the quit
}

}  // namespace
}  // namespace vesk::desktop
