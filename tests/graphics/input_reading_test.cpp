// Reading input from the program's thread: keys, clicks, the keep flags and handlers set
// through the public calls, refused kinds, and reads that meet a window closing.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "graphics/input/key_queue.h"
#include "platform/desktop/headless/headless_backend.h"
#include "support/graphics/input_messages.h"
#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

using namespace desktop;

// read_key on a thread of its own. The thread is detached, so a read that never returns fails
// its test instead of hanging the run.
std::future<int> read_key_in_background() {
  // The future must be taken before the promise moves into the thread. The lambda is mutable
  // because set_value changes the promise it owns.
  std::promise<int> key;
  std::future<int> result = key.get_future();
  std::thread([key = std::move(key)]() mutable { key.set_value(read_key()); }).detach();
  return result;
}

class InputReadingTest : public LibraryTest {
 protected:
  void SetUp() override { id_ = open_graph_window(40, 30, "read", 0, 0, false, false); }

  // Hands a message to the headless backend without waiting for its effect. Tests that use it wait
  // for the outcome themselves, while those that call send_input read the result straight away.
  static void inject(unsigned message, WParam wparam, LParam lparam) {
    headless_backend()->inject(current().window_handle, message, wparam, lparam);
  }

  int id_ = -1;
};

TEST_F(InputReadingTest, ReadKeyGivesEveryByteOldestFirstWithSpecialKeysAsTwo) {
  EXPECT_FALSE(key_waiting());
  struct Typed {
    unsigned message;
    WParam wparam;
  };
  // Eight messages make ten values: each of the three special keys gives a 0 and its code, each
  // character gives one value, and F10 gives none. A typed character 0 is a single 0, with no code
  // after it.
  for (const Typed t : {Typed{WM_CHAR, 'h'}, Typed{WM_KEYDOWN, VK_HOME}, Typed{WM_CHAR, 0xE9},
                        Typed{WM_KEYDOWN, VK_F10}, Typed{WM_KEYDOWN, VK_F9}, Typed{WM_CHAR, 0},
                        Typed{WM_KEYDOWN, VK_LEFT}, Typed{WM_CHAR, 27}})
    send_input(t.message, t.wparam, 1);
  const std::vector<int> expected = {'h', 0, SPECIAL_KEY_HOME, 0xE9, 0, SPECIAL_KEY_F9,
                                     0,   0, SPECIAL_KEY_LEFT, 27};
  std::vector<int> read;
  while (key_waiting()) read.push_back(read_key());
  EXPECT_EQ(read, expected);
  // Looks at the queue itself as well, so that emptiness does not rest on key_waiting alone.
  EXPECT_TRUE(queued_keys(current()).empty());
}

TEST_F(InputReadingTest, KeyWaitingNeverTakesTheByte) {
  send_input(WM_CHAR, 'k', 1);
  EXPECT_TRUE(key_waiting());
  EXPECT_TRUE(key_waiting());
  EXPECT_EQ(read_key(), 'k');
  EXPECT_FALSE(key_waiting());
}

TEST_F(InputReadingTest, TheSpecialKeyNamesAreTheQueuedCodes) {
  struct Case {
    unsigned vk;
    int code;
  };
  for (const Case c : {Case{VK_F1, SPECIAL_KEY_F1},         Case{VK_F2, SPECIAL_KEY_F2},
                       Case{VK_F3, SPECIAL_KEY_F3},         Case{VK_F4, SPECIAL_KEY_F4},
                       Case{VK_F5, SPECIAL_KEY_F5},         Case{VK_F6, SPECIAL_KEY_F6},
                       Case{VK_F7, SPECIAL_KEY_F7},         Case{VK_F8, SPECIAL_KEY_F8},
                       Case{VK_F9, SPECIAL_KEY_F9},         Case{VK_HOME, SPECIAL_KEY_HOME},
                       Case{VK_UP, SPECIAL_KEY_UP},         Case{VK_PRIOR, SPECIAL_KEY_PAGE_UP},
                       Case{VK_LEFT, SPECIAL_KEY_LEFT},     Case{VK_CLEAR, SPECIAL_KEY_CLEAR},
                       Case{VK_RIGHT, SPECIAL_KEY_RIGHT},   Case{VK_END, SPECIAL_KEY_END},
                       Case{VK_DOWN, SPECIAL_KEY_DOWN},     Case{VK_NEXT, SPECIAL_KEY_PAGE_DOWN},
                       Case{VK_INSERT, SPECIAL_KEY_INSERT}, Case{VK_DELETE, SPECIAL_KEY_DELETE}}) {
    SCOPED_TRACE(c.code);
    // Each key is read back at once, so the queue is empty before the next and a wrong code is
    // reported under its own trace.
    send_input(WM_KEYDOWN, c.vk, 1);
    EXPECT_EQ(read_key(), 0);
    EXPECT_EQ(read_key(), c.code);
  }
}

// A key that leaves the key event unsignalled must still wake a waiting reader.
TEST_F(InputReadingTest, ReadKeyWaitsForTheNextByteWhateverKeyItIs) {
  for (unsigned vk : {VK_HOME, VK_F1, VK_LEFT}) {
    SCOPED_TRACE(vk);
    auto key = read_key_in_background();
    // The reader must already be asleep when the key arrives. If the key came first, read_key
    // would find it queued and the wake-up would go untested.
    ASSERT_TRUE(wait_for_readers(*current().input_lock, 1));
    inject(WM_KEYDOWN, vk, 1);
    const bool woke = key.wait_for(kInputPatience) == std::future_status::ready;
    // A plain character still wakes the reader, so the detached thread does not go on using the
    // window while the fixture is torn down.
    if (!woke) inject(WM_CHAR, 'x', 1);  // let the reader end before the test fails
    ASSERT_TRUE(woke) << "read_key slept through the key";
    // The waiting reader gets the leading 0 and this thread reads the code that is left, so both
    // bytes must have been queued by the one key press.
    EXPECT_EQ(key.get(), 0);
    EXPECT_EQ(read_key(), special_key_code(vk));
  }
}

TEST_F(InputReadingTest, ReadKeyGivesMinusOneWhenItsWindowClosesWhileItWaits) {
  auto key = read_key_in_background();
  ASSERT_TRUE(wait_for_readers(*current().input_lock, 1));
  // Closes the window from this thread while the other is blocked inside read_key, which must come
  // back with -1 and not sleep on a window that is gone.
  close_graph_window(id_);
  // The wait has a limit and ends the test when it runs out, since calling get on a future that is
  // never ready would block for good.
  ASSERT_EQ(key.wait_for(kInputPatience), std::future_status::ready);
  EXPECT_EQ(key.get(), -1);
}

// The window thread queues while the program's thread reads, as a program reading typed text
// does; every byte arrives once, in order.
TEST_F(InputReadingTest, AReaderAndTheWindowThreadShareTheQueue) {
  constexpr int kMessages = 3000;
  std::vector<int> expected;
  for (int i = 0; i < kMessages; ++i) {
    // Every seventh message, from i = 3, is the Up key and adds two values; the others add one. Of
    // 3000 messages 429 are keys, so 3429 values are expected.
    if (i % 7 == 3) {
      expected.insert(expected.end(), {0, SPECIAL_KEY_UP});
    } else {
      // Runs from 1 to 251, never 0, so a 0 in the result can just be the first half of a special
      // key and a lost or swapped byte shows up.
      expected.push_back(i % 251 + 1);
    }
  }
  Window* window = current().window_handle;
  std::thread typist([window] {
    for (int i = 0; i < kMessages; ++i) {
      if (i % 7 == 3) {
        headless_backend()->inject(window, WM_KEYDOWN, VK_UP, 1);
      } else {
        headless_backend()->inject(window, WM_CHAR, static_cast<WParam>(i % 251 + 1), 1);
      }
    }
  });
  std::vector<int> read;
  read.reserve(expected.size());
  int polls = 0;
  while (read.size() < expected.size()) {
    // Both ways of reading: asking first, and waiting.
    if (++polls % 2 == 0 && !key_waiting()) continue;
    read.push_back(read_key());
  }
  typist.join();
  EXPECT_EQ(read, expected);
  EXPECT_FALSE(key_waiting());
}

TEST_F(InputReadingTest, ClicksAreReadOldestFirstWhileTheWindowThreadKeepsQueueing) {
  constexpr int kClicks = 2000;
  // With the flag set, clicks of this kind pile up in the queue. Without it a new click replaces
  // the one before, and most of the 2000 would be lost.
  keep_clicks(CLICK_RIGHT_DOWN, true);
  Window* window = current().window_handle;
  std::thread clicker([window] {
    for (int i = 0; i < kClicks; ++i)
      headless_backend()->inject(window, WM_RBUTTONDOWN, 2, make_point_param(i % 640, i / 640));
  });
  std::vector<int> read;
  // read_click does not wait, so the loop polls. The deadline ends it if a click is lost, and the
  // count check below then reports the failure.
  const auto deadline = std::chrono::steady_clock::now() + kInputPatience;
  while (static_cast<int>(read.size()) < kClicks && std::chrono::steady_clock::now() < deadline) {
    int x = -1, y = -1;
    if (read_click(CLICK_RIGHT_DOWN, &x, &y)) read.push_back(y * 640 + x);
    int mx = 0, my = 0;
    // Reads the position between clicks while the window thread keeps sending new ones. The values
    // are not checked here.
    get_mouse_position(&mx, &my);
  }
  clicker.join();
  // Fatal, because the loop after it indexes the vector up to kClicks - 1.
  ASSERT_EQ(static_cast<int>(read.size()), kClicks);
  for (int i = 0; i < kClicks; ++i) ASSERT_EQ(read[static_cast<std::size_t>(i)], i);
}

TEST_F(InputReadingTest, ReadClickTakesThePositionOnceAndLeavesXYAloneWhenNoneIsQueued) {
  // Values that no click here carries, so any write to them by a call that finds nothing would
  // show.
  int x = 123, y = 456;
  EXPECT_FALSE(read_click(CLICK_LEFT_UP, &x, &y));
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, 456);
  send_input(WM_LBUTTONUP, 0, make_point_param(9, 8));
  EXPECT_TRUE(read_click(CLICK_LEFT_UP, &x, &y));
  EXPECT_EQ(x, 9);
  EXPECT_EQ(y, 8);
  EXPECT_FALSE(read_click(CLICK_LEFT_UP, &x, &y));
  // Null pointers are allowed: the position is taken all the same.
  send_input(WM_LBUTTONUP, 0, make_point_param(1, 2));
  EXPECT_TRUE(read_click(CLICK_LEFT_UP, nullptr, nullptr));
  EXPECT_FALSE(read_click(CLICK_LEFT_UP, nullptr, nullptr));
  get_mouse_position(nullptr, nullptr);
}

// Atomic, so that the count holds whichever thread runs the handler.
std::atomic<int> bad_kind_handler_calls{0};
void count_call(int, int) {
  ++bad_kind_handler_calls;
}

TEST_F(InputReadingTest, KindsOutsideTheTenAreRefusedWithLastErrorMinusEleven) {
  const std::vector<std::pair<const char*, std::function<void(int)>>> calls = {
      {"read_click",
       [](int kind) {
         int x = 5, y = 6;
         EXPECT_FALSE(read_click(kind, &x, &y));
         EXPECT_EQ(x, 5);
         EXPECT_EQ(y, 6);
       }},
      {"keep_clicks", [](int kind) { keep_clicks(kind, true); }},
      {"set_click_handler", [](int kind) { set_click_handler(kind, count_call); }},
  };
  for (const auto& [name, call] : calls) {
    // The valid kinds are 0 to 9. The values next to them on both sides catch a bound that is off
    // by one, and the extremes catch a check made after arithmetic on the kind.
    for (int kind : {-1, 10, 11, INT_MIN, INT_MAX}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(kind));
      // Cleared before each call, so that an error left by the one before cannot pass for this
      // one.
      current().last_error = 0;
      call(kind);
      EXPECT_EQ(current().last_error, -11);
    }
  }
  // Nothing was set for any kind: every click still replaces the last and calls nothing.
  for (int k = 0; k < kMouseKinds; ++k) {
    // The ten mouse messages are numbered in a row from WM_MOUSEMOVE in the order of the click
    // kinds, so adding k gives the message of kind k. One click left after two shows that keeping
    // is still off.
    send_input(WM_MOUSEMOVE + static_cast<unsigned>(k), 0, make_point_param(1, 1));
    send_input(WM_MOUSEMOVE + static_cast<unsigned>(k), 0, make_point_param(2, 2));
    EXPECT_EQ(queued_clicks(current(), k).size(), 1u) << k;
  }
  EXPECT_EQ(bad_kind_handler_calls, 0);
  // A kind in range leaves last_error as it is.
  current().last_error = 0;
  int x = 0, y = 0;
  // Succeeds because the loop above left one click of every kind in its queue.
  EXPECT_TRUE(read_click(CLICK_MIDDLE_DOUBLE, &x, &y));
  keep_clicks(CLICK_MOVE, false);
  set_click_handler(CLICK_MOVE, nullptr);
  EXPECT_EQ(current().last_error, 0);
}

using InputReadingDeathTest = InputReadingTest;

TEST_F(InputReadingDeathTest, EveryCallNeedsACurrentWindow) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Closes the window that SetUp opened, leaving none current for the calls below.
  close_graph_window(-2);
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"key_waiting", [] { key_waiting(); }},
      {"read_key", [] { read_key(); }},
      {"read_click", [] { read_click(CLICK_MOVE, nullptr, nullptr); }},
      {"keep_clicks", [] { keep_clicks(CLICK_MOVE, true); }},
      {"set_click_handler", [] { set_click_handler(CLICK_MOVE, nullptr); }},
      {"get_mouse_position", [] { get_mouse_position(nullptr, nullptr); }},
      {"read_event", [] { read_event(nullptr, 0); }},
      {"key_is_down", [] { key_is_down(KEYCODE_LEFT); }},
      {"get_modifiers", [] { get_modifiers(); }},
      {"get_mouse_buttons", [] { get_mouse_buttons(); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    // Each call runs in a child process, so the exit it causes does not end the loop. Both the
    // exit code and the message on standard error must match.
    EXPECT_EXIT(call(), ::testing::ExitedWithCode(1),
                "Drawing operation was attempted when there was no current window\\.");
  }
}

TEST_F(InputReadingDeathTest, TheCloseButtonEndsTheProcessWhileReadKeyWaits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        open_graph_window(20, 20, "exits", 0, 0, false, true);
        WindowRecord& record = current();
        std::thread closer([&record] {
          // The close request is held back until read_key is really waiting; sent earlier, it
          // could end the process before the case under test is reached.
          if (wait_for_readers(*record.input_lock, 1))
            headless_backend()->inject(record.window_handle, WM_CLOSE, 0, 0);
        });
        closer.detach();
        read_key();
        std::_Exit(3);  // not reached: the close request ends the process
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vesk::test
