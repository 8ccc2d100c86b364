/*
 * Checks in what order a thread's queue hands out messages, which of them it drops, and what
 * default processing makes of a frame press. Tests built on ScopedWindow step through the queue by
 * hand on the test thread, where no loop runs, so a message is handled only when the test
 * dispatches it. Tests built on WindowThread post to a thread with its own loop and must sync or
 * join before reading what it saw. The headless backend outlives each test, so move drags are
 * compared as differences, and a quit posted on the test thread is taken out before its test ends.
 */
#include "platform/desktop/queue.h"

#include <gtest/gtest.h>

#include "desktop/headless_environment.h"
#include "desktop/window_thread.h"

namespace vesk::desktop {
namespace {

using testing::headless;
using testing::kTestMessage;
using testing::ScopedWindow;
using testing::test_params;
using testing::WindowThread;

// A window whose every point drags it; the rest is default processing.
Result answer_caption(Window* window, unsigned message, WParam wparam, LParam lparam) {
  // Default processing of a frame press comes back to this procedure with WM_NCHITTEST, so the
  // answer here turns the press into a drag.
  return message == WM_NCHITTEST ? HTCAPTION
                                 : default_window_procedure(window, message, wparam, lparam);
}

// The calling thread's loop, one step: what get_message returned.
struct Got {
  // False only for the quit; the message is filled in then too.
  bool more;
  Message message;
};
// get_message waits while nothing is queued, so a test must have a message, an invalid region or a
// quit pending before each call.
Got next_message() {
  Message m;
  const bool more = get_message(m);
  return {more, m};
}

TEST(Queue, PostedMessagesComeInOrderThenQuitThenPaint) {
  ScopedWindow w(test_params(100, 100));
  // Invalidated before anything is posted, so that the paint coming last shows its rank and not
  // its age.
  w->invalidate(Rect{1, 1, 2, 2});
  post_message(w.get(), kTestMessage + 1, 1, 10);
  post_message(w.get(), kTestMessage + 2, 2, -20);
  post_quit_message(5);

  Got a = next_message();
  EXPECT_TRUE(a.more);
  EXPECT_EQ(a.message, (Message{w.get(), kTestMessage + 1, 1, 10}));
  Got b = next_message();
  EXPECT_TRUE(b.more);
  EXPECT_EQ(b.message, (Message{w.get(), kTestMessage + 2, 2, -20}));
  Got quit = next_message();
  EXPECT_FALSE(quit.more);
  EXPECT_EQ(quit.message.message, WM_QUIT);
  EXPECT_EQ(quit.message.wparam, 5u);
  // The paint comes only once nothing else is queued, and the quit is not returned twice.
  Got paint = next_message();
  // True again after the quit: taking the quit uses it up, and the thread can go on reading its
  // queue.
  EXPECT_TRUE(paint.more);
  EXPECT_EQ(paint.message, (Message{w.get(), WM_PAINT, 0, 0}));
  EXPECT_EQ(w->update_region(), (Rect{1, 1, 2, 2}));  // the message alone does not validate
}

TEST(Queue, DestroyDropsQueuedMessagesOfThatWindowOnly) {
  ScopedWindow doomed(test_params(10, 10));
  ScopedWindow kept(test_params(10, 10));
  post_message(doomed.get(), kTestMessage + 1, 0, 0);
  post_message(kept.get(), kTestMessage + 2, 0, 0);
  // Posted on both sides of the kept window's message, so the drop has to pick entries out of the
  // middle of the queue.
  post_message(doomed.get(), kTestMessage + 3, 0, 0);
  destroy_window(doomed.get());
  post_message(doomed.get(), kTestMessage + 4, 0, 0);  // dead: dropped
  // Marks the end of the queue: without it the last read would wait forever, and a leftover
  // message of the dead window would come before it and return true.
  post_quit_message(0);

  Got first = next_message();
  EXPECT_TRUE(first.more);
  EXPECT_EQ(first.message, (Message{kept.get(), kTestMessage + 2, 0, 0}));
  EXPECT_FALSE(next_message().more);
  EXPECT_FALSE(doomed->alive());
  EXPECT_TRUE(kept->alive());
}

TEST(Queue, QuitEndsTheWindowThreadsLoopWithItsCode) {
  for (int code : {0, 42, -1}) {
    WindowThread t(test_params(), [](Window*, unsigned message, WParam wparam, LParam) {
      // The code crosses as an unsigned WParam: -1 becomes the largest value when posted and the
      // cast to int brings it back to -1.
      if (message == kTestMessage) post_quit_message(static_cast<int>(wparam));
      return std::optional<Result>{};
    });
    post_message(t.window(), kTestMessage, static_cast<WParam>(code), 0);
    EXPECT_EQ(t.join(), code);
    // The window went with its thread.
    EXPECT_FALSE(t.window()->alive());
  }
}

TEST(Queue, UserDataSlotGivesBackThePointerOfEachWindow) {
  ScopedWindow a(test_params(10, 10));
  ScopedWindow b(test_params(10, 10));
  EXPECT_EQ(a->user_data(), nullptr);
  int record_a = 0;
  int record_b = 0;
  a->set_user_data(&record_a);
  b->set_user_data(&record_b);
  // Read only after both slots are set, so a slot shared between windows would show up as record_b
  // here.
  EXPECT_EQ(a->user_data(), &record_a);
  EXPECT_EQ(b->user_data(), &record_b);
}

TEST(Queue, InjectedInputReachesTheProcedureInOrder) {
  WindowThread t;
  const std::vector<Message> input = {
      {t.window(), WM_KEYDOWN, VK_LEFT, 1},
      {t.window(), WM_MOUSEMOVE, 0, make_point_param(5, 6)},
      {t.window(), WM_CHAR, 'a', 1},
      {t.window(), WM_LBUTTONDOWN, 1, make_point_param(7, 8)},
      {t.window(), WM_LBUTTONUP, 0, make_point_param(7, 8)},
      {t.window(), WM_KEYDOWN, VK_F9, 0x40000001},
      {t.window(), WM_RBUTTONDBLCLK, 2, make_point_param(-1, -2)},
  };
  for (const Message& m : input) headless().inject(m.window, m.message, m.wparam, m.lparam);
  // The sync is queued behind the input, so once it returns the procedure has seen every injected
  // message.
  ASSERT_TRUE(t.sync());

  std::vector<Message> got;
  // The window's own paint and the sync are not input, and the paint may fall anywhere among it.
  for (const Message& m : t.seen())
    if (m.message != WM_PAINT && m.message != WindowThread::kSync) got.push_back(m);
  EXPECT_EQ(got, input);
}

TEST(Queue, FramePressOnTheCaptionStartsAMoveDrag) {
  struct Case {
    Result hit;
    std::size_t drags;
  };
  for (const Case c : {Case{HTCAPTION, 1}, Case{HTCLIENT, 0}, Case{HTBORDER, 0}}) {
    SCOPED_TRACE(c.hit);
    WindowThread t(test_params(), [&](Window*, unsigned message, WParam, LParam) {
      // The empty result leaves the frame press itself to default processing, which then asks for
      // the hit test answered here.
      return message == WM_NCHITTEST ? std::optional<Result>(c.hit) : std::nullopt;
    });
    const std::size_t before = headless().move_drags();
    post_message(t.window(), WM_FRAMEPRESS, 1234, make_point_param(100, -200));
    ASSERT_TRUE(t.sync());
    EXPECT_EQ(headless().move_drags() - before, c.drags);
    const auto seen = t.seen();
    const auto hit = std::find_if(seen.begin(), seen.end(),
                                  [](const Message& m) { return m.message == WM_NCHITTEST; });
    ASSERT_NE(hit, seen.end());
    // The hit test must carry the press point unchanged, negative coordinate included.
    EXPECT_EQ(hit->lparam, make_point_param(100, -200));
    if (c.drags == 0) continue;
    // The backend gets the point and its own stamp of the press back.
    const auto drag = headless().last_move_drag();
    ASSERT_TRUE(drag.has_value());
    EXPECT_EQ(drag->screen, (Point{100, -200}));
    EXPECT_EQ(drag->press, 1234u);
  }
}

TEST(Queue, FramePressIsAnOrdinaryMessageThatDefaultProcessingActsOn) {
  ScopedWindow w(test_params(10, 10), answer_caption);
  const std::size_t before = headless().move_drags();
  post_message(w.get(), kTestMessage, 0, 0);
  post_message(w.get(), WM_FRAMEPRESS, 7, make_point_param(1, 2));
  // In its place among the other posted messages, and nothing happens until it is dispatched.
  EXPECT_EQ(next_message().message.message, kTestMessage);
  const Got press = next_message();
  EXPECT_TRUE(press.more);
  EXPECT_EQ(press.message, (Message{w.get(), WM_FRAMEPRESS, 7, make_point_param(1, 2)}));
  // Taking the message from the queue starts nothing; the count moves only after the dispatch
  // below.
  EXPECT_EQ(headless().move_drags(), before);
  dispatch_message(press.message);
  EXPECT_EQ(headless().move_drags(), before + 1);
  // A procedure that keeps it from default processing keeps the window still.
  ScopedWindow own(test_params(10, 10), [](Window* window, unsigned message, WParam wp, LParam lp) {
    // Any other message goes to answer_caption, so a press that slipped through to default
    // processing would be counted as a drag.
    return message == WM_FRAMEPRESS ? 0 : answer_caption(window, message, wp, lp);
  });
  dispatch_message({own.get(), WM_FRAMEPRESS, 7, make_point_param(1, 2)});
  EXPECT_EQ(headless().move_drags(), before + 1);
}

TEST(Queue, FramePressOnADeadWindowDoesNothing) {
  Window* w = create_window(test_params(10, 10), answer_caption);
  ASSERT_NE(w, nullptr);
  destroy_window(w);
  const std::size_t before = headless().move_drags();
  post_message(w, WM_FRAMEPRESS, 0, make_point_param(1, 2));
  // The posted press is dropped with the window dead, so default processing is also called
  // directly to cover that path.
  default_window_procedure(w, WM_FRAMEPRESS, 0, make_point_param(1, 2));
  post_quit_message(0);
  EXPECT_FALSE(next_message().more);
  EXPECT_EQ(headless().move_drags(), before);
}

TEST(Queue, SystemMenuEntriesKeepTheirOrder) {
  ScopedWindow w(test_params(10, 10));
  w->append_menu_separator();
  w->append_menu_item(4, "Save image as...");
  w->append_menu_item(1, "Print 2\" wide...");
  w->append_menu_separator();
  // Separators are entries of their own, so the two items sit at indexes 1 and 2 of four.
  const std::vector<MenuEntry> expected = {
      {0, ""}, {4, "Save image as..."}, {1, "Print 2\" wide..."}, {0, ""}};
  EXPECT_EQ(w->menu(), expected);
  EXPECT_TRUE(w->menu().front().separator());
  EXPECT_FALSE(w->menu()[1].separator());
}

}  // namespace
}  // namespace vesk::desktop
