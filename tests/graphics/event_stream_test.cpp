// The ordered event stream: what each window message becomes, the stream's bound, merged moves
// and lost events, what is held, and reads that time out, meet a closing window or are made on
// the window's own thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "graphics/events/event_queue.h"
#include "platform/desktop/headless/headless_backend.h"
#include "support/graphics/input_messages.h"
#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

using namespace desktop;
using std::chrono::milliseconds;

// ---- The stream alone -------------------------------------------------------------------------

VeskEvent key_event(int key) {
  VeskEvent e{};
  e.type = EVENT_KEY_DOWN;
  e.key = key;
  return e;
}

VeskEvent move_event(int x) {
  VeskEvent e{};
  e.type = EVENT_MOUSE_MOVE;
  e.x = x;
  return e;
}

// What a reader sees of an event: its kind, the key or x that tells it apart, and `lost`.
struct Seen {
  int type;
  int value;
  int lost;
  friend bool operator==(const Seen&, const Seen&) = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{type " << s.type << ", value " << s.value << ", lost " << s.lost << "}";
}

std::vector<Seen> drain(EventQueue& queue) {
  std::vector<Seen> seen;
  while (auto e = queue.pop())
    seen.push_back({e->type, e->type == EVENT_MOUSE_MOVE ? e->x : e->key, e->lost});
  return seen;
}

TEST(EventQueue, KeepsTheNewest4096MergesUnreadMovesAndCountsWhatWasLost) {
  constexpr int kCap = static_cast<int>(EventQueue::kCapacity);
  ASSERT_EQ(kCap, 4096);
  struct Case {
    const char* name;
    std::vector<VeskEvent> pushed;
    std::size_t size;
    // The first events read (the rest, when more are queued, are not compared).
    std::vector<Seen> first;
  };
  auto keys = [](int from, int count) {
    std::vector<VeskEvent> v;
    for (int i = 0; i < count; ++i) v.push_back(key_event(from + i));
    return v;
  };
  auto join = [](std::vector<VeskEvent> a, const std::vector<VeskEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<Case> cases = {
      {"empty", {}, 0, {}},
      {"moves in a row become the latest",
       {move_event(1), move_event(2), move_event(3)},
       1,
       {{EVENT_MOUSE_MOVE, 3, 0}}},
      {"a move after another event stays apart",
       {move_event(1), key_event(65), move_event(2), move_event(3), key_event(66)},
       4,
       {{EVENT_MOUSE_MOVE, 1, 0},
        {EVENT_KEY_DOWN, 65, 0},
        {EVENT_MOUSE_MOVE, 3, 0},
        {EVENT_KEY_DOWN, 66, 0}}},
      {"exactly full loses nothing", keys(0, kCap), 4096, {{EVENT_KEY_DOWN, 0, 0}}},
      {"one too many drops the oldest",
       keys(0, kCap + 1),
       4096,
       {{EVENT_KEY_DOWN, 1, 1}, {EVENT_KEY_DOWN, 2, 0}}},
      {"a thousand too many",
       keys(0, kCap + 1000),
       4096,
       {{EVENT_KEY_DOWN, 1000, 1000}, {EVENT_KEY_DOWN, 1001, 0}}},
      {"moves merging into a full stream drop nothing",
       join(keys(0, kCap - 1), {move_event(1), move_event(2), move_event(3)}),
       4096,
       {{EVENT_KEY_DOWN, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventQueue queue;
    for (const VeskEvent& e : c.pushed) queue.push(e);
    EXPECT_EQ(queue.size(), c.size);
    std::vector<Seen> seen = drain(queue);
    EXPECT_EQ(seen.size(), c.size);
    seen.resize(std::min(seen.size(), c.first.size()));
    EXPECT_EQ(seen, c.first);
  }
}

TEST(EventQueue, LostIsToldOnceToTheNextEventReadEvenAfterAPartialRead) {
  EventQueue queue;
  for (int i = 0; i < 4096 + 5; ++i) queue.push(key_event(i));
  // Read some, then overflow again: the second loss is told to the next event read.
  ASSERT_EQ(queue.pop()->lost, 5);
  ASSERT_EQ(queue.pop()->lost, 0);
  for (int i = 0; i < 4; ++i) queue.push(key_event(10000 + i));
  const auto next = queue.pop();
  EXPECT_EQ(next->lost, 2);
  EXPECT_EQ(next->key, 9);  // 7 and 8 went
}

// ---- Through a window ------------------------------------------------------------------------

class EventStreamTest : public LibraryTest {
 protected:
  void SetUp() override {
    id_ = open_graph_window(64, 48, "events", 0, 0, false, false);
    ASSERT_GE(id_, 0);
  }

  // The next event, polled.
  static std::optional<VeskEvent> next() {
    VeskEvent e;
    if (!read_event(&e, 0)) return std::nullopt;
    return e;
  }

  int id_ = -1;
};

constexpr WParam kNone = 0;
constexpr LParam kRepeated = LParam{1} << 30;

LParam at(int x, int y) {
  return make_point_param(x, y);
}

TEST_F(EventStreamTest, EachMessageBecomesItsEventWithTranslatedModifiersAndButtons) {
  struct Case {
    const char* name;
    unsigned message;
    WParam wparam;
    LParam lparam;
    VeskEvent expected;  // time_ms is not compared
  };
  // Shift is held (a key event before the table), Alt is not, no button.
  send_input(WM_KEYDOWN, VK_SHIFT, 1);
  ASSERT_EQ(next()->modifiers, MODIFIER_SHIFT);
  auto event = [](int type, int x, int y, int modifiers, int held) {
    VeskEvent e{};
    e.type = type;
    e.x = x;
    e.y = y;
    e.modifiers = modifiers;
    e.held_buttons = held;
    return e;
  };
  auto with = [](VeskEvent e, int VeskEvent::*field, int value) {
    e.*field = value;
    return e;
  };
  const std::vector<Case> cases = {
      // The mouse flags' Shift and Ctrl (4 and 8) are modifiers; their middle button (0x10) is
      // BUTTON_MIDDLE (4).
      {"move, no flags: Shift from the flags, not the keys", WM_MOUSEMOVE, kNone, at(5, 6),
       event(EVENT_MOUSE_MOVE, 5, 6, 0, 0)},
      {"move with Shift and Ctrl flags", WM_MOUSEMOVE, MK_SHIFT | MK_CONTROL, at(7, 8),
       event(EVENT_MOUSE_MOVE, 7, 8, MODIFIER_SHIFT | MODIFIER_CONTROL, 0)},
      {"move holding the middle button", WM_MOUSEMOVE, MK_MBUTTON, at(-3, 70),
       event(EVENT_MOUSE_MOVE, -3, 70, 0, BUTTON_MIDDLE)},
      {"left press", WM_LBUTTONDOWN, MK_LBUTTON, at(10, 11),
       with(with(event(EVENT_BUTTON_DOWN, 10, 11, 0, BUTTON_LEFT), &VeskEvent::button, BUTTON_LEFT),
            &VeskEvent::clicks, 1)},
      {"right press while the left is held", WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, at(10, 11),
       with(with(event(EVENT_BUTTON_DOWN, 10, 11, 0, BUTTON_LEFT | BUTTON_RIGHT),
                 &VeskEvent::button, BUTTON_RIGHT),
            &VeskEvent::clicks, 1)},
      {"left release", WM_LBUTTONUP, MK_RBUTTON, at(12, 13),
       with(event(EVENT_BUTTON_UP, 12, 13, 0, BUTTON_RIGHT), &VeskEvent::button, BUTTON_LEFT)},
      {"middle double click with Ctrl", WM_MBUTTONDBLCLK, MK_MBUTTON | MK_CONTROL, at(1, 2),
       with(with(event(EVENT_BUTTON_DOWN, 1, 2, MODIFIER_CONTROL, BUTTON_MIDDLE),
                 &VeskEvent::button, BUTTON_MIDDLE),
            &VeskEvent::clicks, 2)},
      {"right release", WM_RBUTTONUP, kNone, at(1, 2),
       with(event(EVENT_BUTTON_UP, 1, 2, 0, 0), &VeskEvent::button, BUTTON_RIGHT)},
      // The wheel keeps the last client position: its lParam, whatever it holds, is no point.
      {"wheel away", WM_MOUSEWHEEL, WParam{120} << 16, at(900, 900),
       with(event(EVENT_WHEEL, 1, 2, 0, 0), &VeskEvent::wheel, 1)},
      {"wheel two notches toward", WM_MOUSEWHEEL, (WParam{0x10000 - 240} << 16) | MK_SHIFT,
       at(900, 900), with(event(EVENT_WHEEL, 1, 2, MODIFIER_SHIFT, 0), &VeskEvent::wheel, -2)},
      // Key events take their modifiers from the keys held, the buttons from the mouse.
      {"Ctrl down", WM_KEYDOWN, VK_CONTROL, 1,
       with(event(EVENT_KEY_DOWN, 1, 2, MODIFIER_SHIFT | MODIFIER_CONTROL, 0), &VeskEvent::key,
            KEYCODE_CONTROL)},
      {"Left with Shift and Ctrl", WM_KEYDOWN, VK_LEFT, 1,
       with(event(EVENT_KEY_DOWN, 1, 2, MODIFIER_SHIFT | MODIFIER_CONTROL, 0), &VeskEvent::key,
            KEYCODE_LEFT)},
      {"Left repeating", WM_KEYDOWN, VK_LEFT, 1 | kRepeated,
       with(with(event(EVENT_KEY_DOWN, 1, 2, MODIFIER_SHIFT | MODIFIER_CONTROL, 0), &VeskEvent::key,
                 KEYCODE_LEFT),
            &VeskEvent::repeat, 1)},
      {"Ctrl up", WM_KEYUP, VK_CONTROL, 1,
       with(event(EVENT_KEY_UP, 1, 2, MODIFIER_SHIFT, 0), &VeskEvent::key, KEYCODE_CONTROL)},
      {"Alt down, a system key", WM_SYSKEYDOWN, VK_MENU, 1,
       with(event(EVENT_KEY_DOWN, 1, 2, MODIFIER_SHIFT | MODIFIER_ALT, 0), &VeskEvent::key,
            KEYCODE_ALT)},
      {"Alt on a mouse event comes from the keys", WM_MOUSEMOVE, MK_LBUTTON, at(3, 4),
       event(EVENT_MOUSE_MOVE, 3, 4, MODIFIER_ALT, BUTTON_LEFT)},
      {"F4 with Alt, held button kept on key events", WM_SYSKEYDOWN, VK_F4, 1,
       with(event(EVENT_KEY_DOWN, 3, 4, MODIFIER_SHIFT | MODIFIER_ALT, BUTTON_LEFT),
            &VeskEvent::key, KEYCODE_F4)},
      {"Alt up", WM_SYSKEYUP, VK_MENU, 1,
       with(event(EVENT_KEY_UP, 3, 4, MODIFIER_SHIFT, BUTTON_LEFT), &VeskEvent::key, KEYCODE_ALT)},
      // Characters in Unicode: the code page's byte 0x80 is the euro sign.
      {"a character", WM_CHAR, 0xE9, 1,
       with(event(EVENT_CHARACTER, 3, 4, MODIFIER_SHIFT, BUTTON_LEFT), &VeskEvent::character,
            0xE9)},
      {"the euro sign's byte", WM_CHAR, 0x80, 1,
       with(event(EVENT_CHARACTER, 3, 4, MODIFIER_SHIFT, BUTTON_LEFT), &VeskEvent::character,
            0x20AC)},
      {"a character beyond the code page", WM_UNICHAR, 0x1F600, 1,
       with(event(EVENT_CHARACTER, 3, 4, MODIFIER_SHIFT, BUTTON_LEFT), &VeskEvent::character,
            0x1F600)},
      // The focus: its gain keeps what is held, its loss lets go of every key and button.
      {"focus gained", WM_SETFOCUS, 0, 0,
       event(EVENT_FOCUS_GAINED, 3, 4, MODIFIER_SHIFT, BUTTON_LEFT)},
      {"focus lost", WM_KILLFOCUS, 0, 0, event(EVENT_FOCUS_LOST, 3, 4, 0, 0)},
      {"a move after the focus went holds nothing", WM_MOUSEMOVE, kNone, at(5, 6),
       event(EVENT_MOUSE_MOVE, 5, 6, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    send_input(c.message, c.wparam, c.lparam);
    const auto got = next();
    ASSERT_TRUE(got);
    VeskEvent expected = c.expected;
    expected.time_ms = got->time_ms;
    EXPECT_EQ(got->type, expected.type);
    EXPECT_EQ(got->x, expected.x);
    EXPECT_EQ(got->y, expected.y);
    EXPECT_EQ(got->key, expected.key);
    EXPECT_EQ(got->repeat, expected.repeat);
    EXPECT_EQ(got->character, expected.character);
    EXPECT_EQ(got->button, expected.button);
    EXPECT_EQ(got->clicks, expected.clicks);
    EXPECT_EQ(got->wheel, expected.wheel);
    EXPECT_EQ(got->modifiers, expected.modifiers);
    EXPECT_EQ(got->held_buttons, expected.held_buttons);
    EXPECT_EQ(got->lost, 0);
    EXPECT_EQ(std::memcmp(got.operator->(), &expected, sizeof expected), 0)
        << "a field beyond those compared (reserved) is not 0";
    EXPECT_FALSE(next()) << "one message made more than one event";
  }
}

TEST_F(EventStreamTest, MessagesThatAreNoInputMakeNoEvent) {
  for (const unsigned message : {WM_NULL, WM_NCHITTEST, WM_SYSCOMMAND, WM_SETTEXT})
    send_input(message, 0, 0);
  // A key code outside 1..255 and a wheel turn of less than a notch are none either.
  send_input(WM_KEYDOWN, 0, 1);
  send_input(WM_KEYDOWN, 256, 1);
  send_input(WM_MOUSEWHEEL, WParam{60} << 16, 0);
  EXPECT_FALSE(next());
}

TEST_F(EventStreamTest, EventsKeepTheirOrderAcrossKindsAndCarryTheirTime) {
  const std::uint32_t before = [] {
    // The clock of time_ms: a first event's stamp, which later ones may not be below.
    send_input(WM_MOUSEMOVE, 0, at(0, 0));
    return next()->time_ms;
  }();
  send_input(WM_LBUTTONDOWN, MK_LBUTTON, at(1, 1));
  send_input(WM_MOUSEMOVE, MK_LBUTTON, at(2, 2));
  send_input(WM_MOUSEMOVE, MK_LBUTTON, at(3, 3));  // merges with the move before
  send_input(WM_LBUTTONUP, kNone, at(3, 3));
  send_input(WM_MOUSEMOVE, kNone, at(4, 4));
  std::vector<std::vector<int>> seen;
  std::uint32_t last = before;
  while (auto e = next()) {
    seen.push_back({e->type, e->x, e->held_buttons});
    EXPECT_GE(e->time_ms, last);
    last = e->time_ms;
  }
  const std::vector<std::vector<int>> expected = {{EVENT_BUTTON_DOWN, 1, BUTTON_LEFT},
                                                  {EVENT_MOUSE_MOVE, 3, BUTTON_LEFT},
                                                  {EVENT_BUTTON_UP, 3, 0},
                                                  {EVENT_MOUSE_MOVE, 4, 0}};
  EXPECT_EQ(seen, expected);
  // The click queues got every message as before.
  EXPECT_EQ(queued_clicks(current(), CLICK_MOVE).back(), (ClickPoint{4, 4}));
}

TEST_F(EventStreamTest, AFullStreamTellsTheReaderHowManyWentAndTheKeyQueueKeepsEverything) {
  for (int i = 0; i < 4096 + 10; ++i) send_input(WM_CHAR, 'a' + i % 26, 1);
  const auto first = next();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->lost, 10);
  EXPECT_EQ(first->character, 'a' + 10 % 26);
  int more = 0;
  while (auto e = next()) {
    EXPECT_EQ(e->lost, 0);
    ++more;
  }
  EXPECT_EQ(more, 4095);
  // The byte queue read_key takes from is unbounded and untouched by the stream's bound.
  EXPECT_EQ(queued_keys(current()).size(), 4096u + 10u);
}

TEST_F(EventStreamTest, KeyIsDownFollowsKeyEventsAndEverythingIsUpAfterTheFocusGoes) {
  EXPECT_FALSE(key_is_down('A'));
  send_input(WM_KEYDOWN, 'A', 1);
  send_input(WM_KEYDOWN, VK_LEFT, 1);
  send_input(WM_SYSKEYDOWN, VK_MENU, 1);
  send_input(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, at(1, 1));
  EXPECT_TRUE(key_is_down('A'));
  EXPECT_TRUE(key_is_down(KEYCODE_LEFT));
  EXPECT_FALSE(key_is_down(KEYCODE_RIGHT));
  EXPECT_TRUE(key_is_down('a')) << "'a' is the A key too";
  EXPECT_EQ(get_modifiers(), MODIFIER_ALT);
  EXPECT_EQ(get_mouse_buttons(), BUTTON_LEFT);
  send_input(WM_KEYUP, 'A', 1);
  EXPECT_FALSE(key_is_down('A'));
  EXPECT_TRUE(key_is_down(KEYCODE_LEFT));

  send_input(WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(key_is_down(KEYCODE_LEFT));
  EXPECT_EQ(get_modifiers(), 0);
  EXPECT_EQ(get_mouse_buttons(), 0);
  EXPECT_EQ(get_last_error(), 0);
}

TEST_F(EventStreamTest, BadArgumentsAreRefusedWithLastErrorMinusEleven) {
  for (const int key : {-1, 256, 512, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(key_is_down(key));
    EXPECT_EQ(get_last_error(), -11);
    EXPECT_EQ(std::string(get_error_text()),
              "key_is_down: key " + std::to_string(key) + " is no key code");
  }
  send_input(WM_CHAR, 'x', 1);
  EXPECT_FALSE(read_event(nullptr, 0));
  EXPECT_EQ(get_last_error(), -11);
  EXPECT_STREQ(get_error_text(), "read_event: event is null");
  EXPECT_TRUE(next()) << "a refused read took an event";
}

TEST_F(EventStreamTest, ATimedOutReadZeroesTheEventAndAReadWaitsForTheNextEvent) {
  VeskEvent e;
  std::memset(&e, 0x5A, sizeof e);
  EXPECT_FALSE(read_event(&e, 30));
  const VeskEvent zero{};
  EXPECT_EQ(std::memcmp(&e, &zero, sizeof e), 0);

  for (const int timeout : {-1, 60000}) {
    SCOPED_TRACE(timeout);
    auto read = std::async(std::launch::async, [timeout] {
      VeskEvent got;
      return read_event(&got, timeout) ? got.character : -1;
    });
    EXPECT_EQ(read.wait_for(milliseconds(50)), std::future_status::timeout);
    headless_backend()->inject(current().window_handle, WM_CHAR, 'w', 1);
    ASSERT_EQ(read.wait_for(kInputPatience), std::future_status::ready);
    EXPECT_EQ(read.get(), 'w');
  }
}

TEST_F(EventStreamTest, TheCloseButtonOfAWindowThatStaysOpenIsAnEvent) {
  send_input(WM_MOUSEMOVE, 0, at(9, 8));
  ASSERT_TRUE(next());
  send_input(WM_CLOSE, 0, 0);
  const auto e = next();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->type, EVENT_CLOSE);
  EXPECT_EQ(e->x, 9);
  EXPECT_EQ(e->y, 8);
  EXPECT_TRUE(close_requested());
  EXPECT_EQ(get_current_window(), id_) << "the window stays open";
}

// close_requested is a flag: presses between two calls read as one, while the stream keeps
// each of them.
TEST_F(EventStreamTest, PressesOfTheCloseButtonBetweenTwoAsksAreOneRequestAndEachAnEvent) {
  send_input(WM_CLOSE, 0, 0);
  send_input(WM_CLOSE, 0, 0);
  EXPECT_TRUE(close_requested());
  EXPECT_FALSE(close_requested());
  for (int press = 0; press < 2; ++press) {
    const auto e = next();
    ASSERT_TRUE(e) << press;
    EXPECT_EQ(e->type, EVENT_CLOSE);
  }
  EXPECT_FALSE(next());
  send_input(WM_CLOSE, 0, 0);
  EXPECT_TRUE(close_requested());
  EXPECT_FALSE(close_requested());
}

TEST_F(EventStreamTest, AReadGivesUpWhenItsWindowCloses) {
  std::promise<bool> result;
  auto got = result.get_future();
  // Detached, so that a read that never returns fails the test rather than hangs it.
  std::thread([&result] {
    VeskEvent e;
    result.set_value(read_event(&e, -1));
  }).detach();
  // The read waits (nothing is queued); the window closes under it.
  EXPECT_EQ(got.wait_for(milliseconds(50)), std::future_status::timeout);
  close_graph_window(-1);
  ASSERT_EQ(got.wait_for(kInputPatience), std::future_status::ready);
  EXPECT_FALSE(got.get());
}

// ---- Calls made on the window's own thread ------------------------------------------------------

struct HandlerReads {
  std::atomic<int> key{-2};
  std::atomic<int> key_error{0};
  std::atomic<int> first_type{-1};
  std::atomic<bool> second_read{true};
  std::promise<void> done;
};
HandlerReads* handler_reads = nullptr;

void read_in_handler(int, int) {
  HandlerReads& r = *handler_reads;
  get_last_error();
  r.key = read_key();
  r.key_error = get_last_error();
  VeskEvent e;
  // Its own press is already in the stream; after it, nothing: a wait for ever acts as a poll.
  r.first_type = read_event(&e, -1) ? e.type : 0;
  r.second_read = read_event(&e, -1);
  r.done.set_value();
}

TEST_F(EventStreamTest, AHandlerThatWaitsForInputOfItsOwnWindowReturnsAtOnce) {
  HandlerReads reads;
  handler_reads = &reads;
  auto done = reads.done.get_future();
  set_click_handler(CLICK_LEFT_DOWN, read_in_handler);
  headless_backend()->inject(current().window_handle, WM_LBUTTONDOWN, MK_LBUTTON, at(2, 3));
  ASSERT_EQ(done.wait_for(kInputPatience), std::future_status::ready)
      << "the handler waits for input only its own thread could queue";
  EXPECT_EQ(reads.key, -1);
  EXPECT_EQ(reads.key_error, -11);
  EXPECT_EQ(reads.first_type, EVENT_BUTTON_DOWN);
  EXPECT_FALSE(reads.second_read);
  set_click_handler(CLICK_LEFT_DOWN, nullptr);

  // The window thread is free: closing the window returns.
  auto closed = std::async(std::launch::async, [] { close_graph_window(-1); });
  EXPECT_EQ(closed.wait_for(kInputPatience), std::future_status::ready);
}

std::promise<int>* other_window_key = nullptr;
int other_window = -1;

void read_other_window(int, int) {
  // The handler's own window is its current window until it selects another.
  select_window(other_window);
  other_window_key->set_value(read_key());
}

TEST_F(EventStreamTest, AHandlerWaitsForInputOfAnotherWindowAsUsual) {
  // The handler belongs to the first window; the window it selects, whose key it waits for, is
  // the second.
  std::promise<int> key;
  other_window_key = &key;
  auto got = key.get_future();
  set_click_handler(CLICK_LEFT_DOWN, read_other_window);
  Window* first = current().window_handle;
  other_window = open_graph_window(32, 32, "other", 0, 0, false, false);
  ASSERT_GT(other_window, id_);
  headless_backend()->inject(first, WM_LBUTTONDOWN, MK_LBUTTON, at(2, 3));
  EXPECT_EQ(got.wait_for(milliseconds(100)), std::future_status::timeout)
      << "the handler gave up instead of waiting for the other window's key";
  headless_backend()->inject(current().window_handle, WM_CHAR, 'k', 1);
  ASSERT_EQ(got.wait_for(kInputPatience), std::future_status::ready);
  EXPECT_EQ(got.get(), 'k');
}

}  // namespace
}  // namespace vesk::test
