// Input that reaches a window after its teardown: keys, characters and clicks still queued for
// the window thread when the window is closed are dropped, and touch nothing the teardown freed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/desktop/headless/headless_backend.h"
#include "support/eventually.h"
#include "support/graphics/input_messages.h"
#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

using namespace desktop;

std::atomic<int> late_handler_calls{0};
void late_handler(int, int) {
  ++late_handler_calls;
}

bool wait_until_dead(const Window& window) {
  return test::eventually([&] { return !window.alive(); }, kInputPatience,
                          std::chrono::milliseconds(1));
}

class InputTeardownTest : public LibraryTest {};

// The user types while the program closes the window: the window thread is busy (here, held
// in a mouse handler), the keys and clicks queue up behind the close, and the window thread
// handles them after the teardown.
TEST_F(InputTeardownTest, InputQueuedBehindTheCloseIsDroppedWithoutTouchingTheTornDownWindow) {
  struct Late {
    unsigned message;
    WParam wparam;
    LParam lparam;
  };
  for (const Late late : {Late{WM_CHAR, 'x', 1}, Late{WM_KEYDOWN, VK_LEFT, 1},
                          Late{WM_KEYDOWN, VK_HOME, 1}, Late{WM_LBUTTONDOWN, 1, 0x00050005}}) {
    SCOPED_TRACE(late.message);
    const int id = open_graph_window(40, 30, "closing", 0, 0, false, false);
    Window* window = current().window_handle;
    set_click_handler(CLICK_LEFT_DOWN, late_handler);
    late_handler_calls = 0;
    {
      WindowThreadHold hold;
      headless_backend()->inject(window, WM_DESTROY, 0, 0);
      headless_backend()->inject(window, late.message, late.wparam, late.lparam);
      headless_backend()->inject(window, late.message, late.wparam, late.lparam);
    }
    EXPECT_TRUE(wait_until_dead(*window));
    EXPECT_EQ(late_handler_calls, 0);
    close_graph_window(id);
  }
}

// The same through close_graph_window, as a program closes: the close waits for the teardown,
// and input that comes after it is dropped.
TEST_F(InputTeardownTest, CloseWhileTheUserKeepsTypingNeverCrashes) {
  for (int round = 0; round < 50; ++round) {
    open_graph_window(40, 30, "typed into", 0, 0, false, false);
    Window* window = current().window_handle;
    std::atomic<bool> stop{false};
    std::thread typist([&] {
      for (int i = 0; i < 2000 && !stop; ++i) {
        headless_backend()->inject(window, WM_CHAR, 'y', 1);
        headless_backend()->inject(window, WM_KEYDOWN, VK_DOWN, 1);
        headless_backend()->inject(window, WM_MOUSEMOVE, 0, 0x00030003);
      }
    });
    fill_bar(0, 0, 39, 29);
    close_graph_window(-1);
    stop = true;
    typist.join();
    EXPECT_TRUE(wait_until_dead(*window));
  }
}

}  // namespace
}  // namespace vesk::test
