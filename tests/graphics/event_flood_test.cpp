// A program thread reading events while the window thread queues a flood of them, as the
// thread sanitizer build runs it: every event is read in order or counted as lost, none twice.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/desktop/headless/headless_backend.h"
#include "platform/desktop/messages.h"
#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

using namespace desktop;

class EventFloodTest : public LibraryTest {};

TEST_F(EventFloodTest, EveryEventIsReadInOrderOrCountedAsLost) {
  ASSERT_EQ(open_graph_window(16, 16, "flood", 0, 0, false, false), 0);
  Window* window = current().window_handle;
  // Each character is its own sequence number; a key pressed and released after every 97th
  // changes the held state the reader asks about meanwhile.
  constexpr int kCount = 30000;
  std::atomic<bool> flooding{true};
  std::thread flood([&] {
    for (int i = 1; i <= kCount; ++i) {
      headless_backend()->inject(window, WM_UNICHAR, static_cast<WParam>(i), 1);
      if (i % 97 == 0) {
        headless_backend()->inject(window, WM_KEYDOWN, 'K', 1);
        headless_backend()->inject(window, WM_KEYUP, 'K', 1);
      }
    }
    flooding = false;
  });

  int last = 0;
  int read = 0;
  int lost = 0;
  bool in_order = true;
  VeskEvent e;
  while (last < kCount) {
    if (!read_event(&e, 50)) {
      // The flood is over and the stream empty: the last character must have been read.
      if (!flooding) break;
      continue;
    }
    ++read;
    lost += e.lost;
    key_is_down('K');
    get_modifiers();
    if (e.type != EVENT_CHARACTER) continue;
    if (e.character <= last) in_order = false;
    last = e.character;
  }
  flood.join();
  EXPECT_TRUE(in_order);
  EXPECT_EQ(last, kCount);
  // No key follows the last character (kCount is no multiple of 97): everything was sent
  // before it and is read or lost.
  static_assert(kCount % 97 != 0);
  EXPECT_EQ(read + lost, kCount + 2 * (kCount / 97)) << "read " << read << ", lost " << lost;
}

}  // namespace
}  // namespace vesk::test
