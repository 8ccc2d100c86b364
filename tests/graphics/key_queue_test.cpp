// The key queue: what WM_KEYDOWN and WM_CHAR append, and when they set the key event.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "support/graphics/input_messages.h"
#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

using namespace desktop;

class KeyQueueTest : public LibraryTest {
 protected:
  void SetUp() override { open_graph_window(40, 30, "keys", 0, 0, false, false); }

  // Clears the key event, so that the next look shows whether a message set it.
  static void clear_key_event() { current().key_event->wait_for(std::chrono::milliseconds(0)); }
  static bool key_event_set() {
    return current().key_event->wait_for(std::chrono::milliseconds(0));
  }
  // The bytes that one message appended to the queue.
  static std::vector<int> appended_by(unsigned message, WParam wparam, LParam lparam) {
    const std::size_t before = queued_keys(current()).size();
    send_input(message, wparam, lparam);
    const std::vector<int> after = queued_keys(current());
    return {after.begin() + static_cast<std::ptrdiff_t>(before), after.end()};
  }
};

// Repeat count 1, as a first key press carries it.
constexpr LParam kPress = 1;

struct KeyDownCase {
  unsigned vk;
  std::vector<int> bytes;
  bool sets_event;
};

const std::vector<KeyDownCase> kKeyDownCases = {
    {VK_CLEAR, {0, 76}, false},
    {VK_PRIOR, {0, 73}, false},
    {VK_NEXT, {0, 81}, false},
    {VK_END, {0, 79}, false},
    {VK_HOME, {0, 71}, false},
    {VK_LEFT, {0, 75}, true},
    {VK_UP, {0, 72}, true},
    {VK_RIGHT, {0, 77}, true},
    {VK_DOWN, {0, 80}, true},
    {VK_INSERT, {0, 82}, false},
    {VK_DELETE, {0, 83}, false},
    {VK_F1, {0, 59}, false},
    {VK_F2, {0, 60}, false},
    {VK_F3, {0, 61}, false},
    {VK_F4, {0, 62}, false},
    {VK_F5, {0, 63}, false},
    {VK_F6, {0, 64}, false},
    {VK_F7, {0, 65}, false},
    {VK_F8, {0, 66}, false},
    {VK_F9, {0, 67}, false},
    // Everything else appends nothing and leaves the event alone: the end of the table, keys
    // that type a character (which comes as WM_CHAR), modifiers, codes next to the table's.
    {VK_F10, {}, false},
    {VK_F11, {}, false},
    {VK_F12, {}, false},
    {0x41, {}, false},  // A
    {VK_RETURN, {}, false},
    {VK_SHIFT, {}, false},
    {VK_APPS, {}, false},
    {0x0B, {}, false},
    {0x20, {}, false},
    {0x29, {}, false},
    {0x2C, {}, false},
    {0x2F, {}, false},
    {0x6F, {}, false},
    {0xFF, {}, false},
};

TEST_F(KeyQueueTest, KeyDownAppendsTheSpecialKeysAndOnlyArrowsSetTheEvent) {
  for (const KeyDownCase& c : kKeyDownCases) {
    SCOPED_TRACE(::testing::Message() << "vk 0x" << std::hex << c.vk);
    clear_key_event();
    EXPECT_EQ(appended_by(WM_KEYDOWN, c.vk, kPress), c.bytes);
    EXPECT_EQ(key_event_set(), c.sets_event);
  }
}

TEST_F(KeyQueueTest, KeyDownLeavesAnEventSetEarlierAsItWas) {
  send_input(WM_CHAR, 'x', 1);
  send_input(WM_KEYDOWN, VK_HOME, kPress);
  send_input(WM_KEYDOWN, VK_F10, kPress);
  EXPECT_TRUE(key_event_set());
}

struct CharCase {
  unsigned character;
  int byte;
};

TEST_F(KeyQueueTest, CharAppendsTheLowByteAndSetsTheEvent) {
  for (const CharCase c :
       {CharCase{'a', 0x61}, CharCase{0, 0}, CharCase{0xE9, 0xE9}, CharCase{0x1E9, 0xE9},
        CharCase{0x80, 0x80}, CharCase{0xFF, 0xFF}, CharCase{13, 13}, CharCase{0x10041, 0x41}}) {
    SCOPED_TRACE(c.character);
    clear_key_event();
    EXPECT_EQ(appended_by(WM_CHAR, c.character, 1), std::vector<int>{c.byte});
    EXPECT_TRUE(key_event_set());
  }
}

TEST_F(KeyQueueTest, TheRepeatCountNeverChangesWhatIsQueued) {
  // Repeat counts of a held key, up to the 16-bit field's largest (read as -1), with the
  // previous-state bit of an auto-repeat set and bits where the window system puts a scan code.
  for (LParam repeat : {0, 2, 5, 0x7FFF, 0xFFFF}) {
    SCOPED_TRACE(repeat);
    const LParam lparam = (1L << 30) | (0x47L << 16) | repeat;
    EXPECT_EQ(appended_by(WM_KEYDOWN, VK_HOME, lparam), (std::vector<int>{0, 71}));
    EXPECT_EQ(appended_by(WM_CHAR, 'q', lparam), std::vector<int>{'q'});
  }
}

TEST_F(KeyQueueTest, ThreeCharactersBeforeAnyWaitShowAsOneSignal) {
  clear_key_event();
  for (char c : {'a', 'b', 'c'}) send_input(WM_CHAR, static_cast<WParam>(c), 1);
  EXPECT_EQ(queued_keys(current()), (std::vector<int>{'a', 'b', 'c'}));
  EXPECT_TRUE(key_event_set());
  EXPECT_FALSE(key_event_set());
}

TEST_F(KeyQueueTest, TypingALetterQueuesOnlyItsCharacter) {
  // What the window system delivers for one press of A: the key, then the character made of it.
  send_input(WM_KEYDOWN, 0x41, kPress);
  send_input(WM_CHAR, 'a', kPress);
  EXPECT_EQ(queued_keys(current()), std::vector<int>{'a'});
}

}  // namespace
}  // namespace vesk::test
