// The click queues: where each mouse message is kept, the keep flags, the handlers and the last
// mouse position.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <vector>

#include "graphics/input/mouse_queue.h"
#include "support/graphics/input_messages.h"
#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

using namespace desktop;

using Clicks = std::deque<ClickPoint>;

std::array<Clicks, kMouseKinds> all_queues(WindowRecord& record) {
  std::array<Clicks, kMouseKinds> queues;
  for (int k = 0; k < kMouseKinds; ++k)
    queues[static_cast<std::size_t>(k)] = queued_clicks(record, k);
  return queues;
}

ClickPoint mouse_position(WindowRecord& record) {
  std::lock_guard lock(record.input_lock->mutex);
  return {record.mouse_x, record.mouse_y};
}

// What a handler saw when it was called; written and read on the window's thread, looked at by
// the test once the message that called it has been handled.
struct HandlerCall {
  int x, y;
  ClickPoint queue_back;  // the newest position of the handler's kind
  ClickPoint mouse;
};
std::vector<HandlerCall> calls;
int handler_kind = 0;

void recording_handler(int x, int y) {
  WindowRecord& record =
      *static_cast<WindowRecord*>(window_handle(get_current_window())->user_data());
  // The window thread itself writes these, so it may read them without the lock.
  calls.push_back({x,
                   y,
                   record.click_queue[static_cast<std::size_t>(handler_kind)].back(),
                   {record.mouse_x, record.mouse_y}});
}

class MouseQueueTest : public LibraryTest {
 protected:
  void SetUp() override {
    open_graph_window(640, 480, "mouse", 0, 0, false, false);
    calls.clear();
  }
  void TearDown() override {
    LibraryTest::TearDown();
    calls.clear();
  }
};

TEST_F(MouseQueueTest, EachKindGoesToItsOwnQueueAndBecomesTheMousePosition) {
  for (int k = 0; k < kMouseKinds; ++k) {
    SCOPED_TRACE(k);
    const ClickPoint p{static_cast<std::int16_t>(10 * k + 1),
                       static_cast<std::int16_t>(20 * k + 2)};
    auto expected = all_queues(current());
    expected[static_cast<std::size_t>(k)] = {p};
    send_input(WM_MOUSEMOVE + static_cast<unsigned>(k), 0, make_point_param(p.x, p.y));
    EXPECT_EQ(all_queues(current()), expected);
    EXPECT_EQ(mouse_position(current()), p);
  }
}

TEST_F(MouseQueueTest, WithoutKeepOnlyTheLatestPositionOfAKindStays) {
  for (int i = 1; i <= 3; ++i) send_input(WM_LBUTTONDOWN, 1, make_point_param(i, 100 + i));
  EXPECT_EQ(queued_clicks(current(), CLICK_LEFT_DOWN), (Clicks{{3, 103}}));
  for (int i = 1; i <= 4; ++i) {
    send_input(WM_MOUSEMOVE, 0, make_point_param(50 + i, 60 + i));
    EXPECT_EQ(queued_clicks(current(), CLICK_MOVE),
              (Clicks{{static_cast<std::int16_t>(50 + i), static_cast<std::int16_t>(60 + i)}}));
    EXPECT_EQ(mouse_position(current()),
              (ClickPoint{static_cast<std::int16_t>(50 + i), static_cast<std::int16_t>(60 + i)}));
  }
}

TEST_F(MouseQueueTest, WithKeepEveryPositionStaysInOrderUntilKeepIsCleared) {
  keep_clicks(CLICK_LEFT_DOWN, true);
  for (int i = 1; i <= 3; ++i) send_input(WM_LBUTTONDOWN, 1, make_point_param(i, 100 + i));
  EXPECT_EQ(queued_clicks(current(), CLICK_LEFT_DOWN), (Clicks{{1, 101}, {2, 102}, {3, 103}}));
  // The other kinds keep only their latest still.
  send_input(WM_LBUTTONUP, 0, make_point_param(7, 7));
  send_input(WM_LBUTTONUP, 0, make_point_param(8, 8));
  EXPECT_EQ(queued_clicks(current(), CLICK_LEFT_UP), (Clicks{{8, 8}}));
  // Cleared again, the next position replaces everything kept.
  keep_clicks(CLICK_LEFT_DOWN, false);
  send_input(WM_LBUTTONDOWN, 1, make_point_param(4, 104));
  EXPECT_EQ(queued_clicks(current(), CLICK_LEFT_DOWN), (Clicks{{4, 104}}));
}

TEST_F(MouseQueueTest, AHandlerIsCalledOnceAPositionAfterItIsQueuedAndStored) {
  struct Case {
    int kind;
    unsigned message;
  };
  for (const Case c : {Case{CLICK_LEFT_DOWN, WM_LBUTTONDOWN}, Case{CLICK_MOVE, WM_MOUSEMOVE},
                       Case{CLICK_MIDDLE_DOUBLE, WM_MBUTTONDBLCLK}}) {
    SCOPED_TRACE(c.kind);
    calls.clear();
    handler_kind = c.kind;
    set_click_handler(c.kind, recording_handler);
    send_input(c.message, 0, make_point_param(11, 12));
    send_input(c.message, 0, make_point_param(13, 14));
    send_input(WM_RBUTTONDOWN, 2, make_point_param(99, 99));  // another kind: no call
    set_click_handler(c.kind, nullptr);
    send_input(c.message, 0, make_point_param(15, 16));  // removed: no call
    ASSERT_EQ(calls.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      const auto x = static_cast<std::int16_t>(11 + 2 * i),
                 y = static_cast<std::int16_t>(12 + 2 * i);
      EXPECT_EQ(calls[i].x, x);
      EXPECT_EQ(calls[i].y, y);
      EXPECT_EQ(calls[i].queue_back, (ClickPoint{x, y}));
      EXPECT_EQ(calls[i].mouse, (ClickPoint{x, y}));
    }
  }
}

TEST_F(MouseQueueTest, ADoubleClickHasItsOwnKindAndIsAnsweredWithOne) {
  send_input(WM_LBUTTONDOWN, 1, make_point_param(5, 5));
  EXPECT_EQ(send_input(WM_LBUTTONDBLCLK, 1, make_point_param(6, 6)), 1);
  EXPECT_EQ(queued_clicks(current(), CLICK_LEFT_DOWN), (Clicks{{5, 5}}));
  EXPECT_EQ(queued_clicks(current(), CLICK_LEFT_DOUBLE), (Clicks{{6, 6}}));
  EXPECT_EQ(send_input(WM_RBUTTONDBLCLK, 2, make_point_param(7, 7)), 0);
}

TEST_F(MouseQueueTest, SixteenBitCoordinatesFromEightThousandHexUpAreNegative) {
  struct Case {
    LParam lparam;
    int x, y;
  };
  handler_kind = CLICK_LEFT_DOWN;
  set_click_handler(CLICK_LEFT_DOWN, recording_handler);
  for (const Case c : {Case{0x7FFF8000, -32768, 32767}, Case{0xFFFF0000L, 0, -1},
                       Case{0x80017FFF, 32767, -32767}, Case{0x00010002, 2, 1}}) {
    SCOPED_TRACE(c.lparam);
    calls.clear();
    send_input(WM_LBUTTONDOWN, 1, c.lparam);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].x, c.x);
    EXPECT_EQ(calls[0].y, c.y);
    int x = 0, y = 0;
    get_mouse_position(&x, &y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    ASSERT_TRUE(read_click(CLICK_LEFT_DOWN, &x, &y));
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

TEST_F(MouseQueueTest, MessagesOutsideTheTenKindsTouchNothing) {
  keep_clicks(CLICK_LEFT_DOWN, true);
  send_input(WM_LBUTTONDOWN, 1, make_point_param(3, 4));
  handler_kind = CLICK_MOVE;
  set_click_handler(CLICK_MOVE, recording_handler);
  const auto queues = all_queues(current());
  // The wheel, the non-client mouse messages, the neighbours of the range, keys.
  for (unsigned message : {0x020Au, 0x01FFu, 0x020Bu, 0x00A0u, 0x00A1u, 0x00A3u, 0x02A1u,
                           WM_KEYDOWN, WM_CHAR, 0x0000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(message);
    send_input(message, 0, make_point_param(77, 88));
    EXPECT_EQ(all_queues(current()), queues);
    EXPECT_EQ(mouse_position(current()), (ClickPoint{3, 4}));
  }
  EXPECT_TRUE(calls.empty());
  // The keep flag is as it was: two more presses are both kept.
  send_input(WM_LBUTTONDOWN, 1, make_point_param(5, 6));
  EXPECT_EQ(queued_clicks(current(), CLICK_LEFT_DOWN), (Clicks{{3, 4}, {5, 6}}));
}

TEST_F(MouseQueueTest, AMessageForAWindowWithoutARecordIsLeftAlone) {
  // Nothing to write to, and no crash.
  record_mouse_message(nullptr, WM_LBUTTONDOWN, make_point_param(1, 2));
  EXPECT_TRUE(queued_clicks(current(), CLICK_LEFT_DOWN).empty());
}

TEST_F(MouseQueueTest, ResetDrawingStatePutsTheMousePositionBackAtZero) {
  send_input(WM_MOUSEMOVE, 0, make_point_param(30, 40));
  reset_drawing_state();
  int x = -1, y = -1;
  get_mouse_position(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // The queues are not the drawing state: the move is still there.
  EXPECT_EQ(queued_clicks(current(), CLICK_MOVE), (Clicks{{30, 40}}));
}

}  // namespace
}  // namespace vesk::test
