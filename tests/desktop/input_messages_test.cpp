// The one translation of a backend's input into window messages: what each call posts, and the
// tables the window side reads the messages back with.
#include "platform/desktop/input_messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "desktop/headless_environment.h"
#include "desktop/window_thread.h"

namespace vesk::desktop {
namespace {

using testing::kTestMessage;
using testing::ScopedWindow;
using testing::test_params;

// What the calls posted to `w`, which this thread owns, in order.
std::vector<Message> posted_by(Window* w, const std::function<void(InputMessages&)>& calls) {
  // A new translator for each case, so that the last key and the last pointer position do not
  // carry over into the next one.
  InputMessages input(*w);
  calls(input);
  // A marker behind the input. Messages come out in the order posted, so reaching it means
  // everything from the calls has been read; without it, a case that posts nothing would leave
  // get_message waiting.
  post_message(w, kTestMessage, 0, 0);
  std::vector<Message> got;
  for (Message m; get_message(m) && m.message != kTestMessage;) got.push_back(m);
  return got;
}

// The low 16 bits hold the repeat count, 1 in all three values. Bit 30 says the key was already
// down and bit 31 that it is coming up, so a release carries both.
constexpr LParam kPressed = 0x00000001;
constexpr LParam kRepeated = 0x40000001;
constexpr LParam kReleased = static_cast<LParam>(0xC0000001u);

LParam at(int x, int y) {
  return make_point_param(x, y);
}

TEST(InputMessages, EachCallPostsItsMessagesWithTheirParameters) {
  // The size sets the limits used by the pointer cases: client points run from 0 to 99 across and
  // from 0 to 79 down.
  ScopedWindow window(test_params(100, 80));
  Window* const w = window.get();
  const Held none;
  const Held left_shift{kLeftButton, kShiftKey};
  // A list of calls and the exact messages they must post; an empty list demands that nothing is
  // posted.
  struct Case {
    const char* name;
    std::function<void(InputMessages&)> calls;
    std::vector<Message> expected;
  };
  const std::vector<Case> cases = {
      {"a key",
       [](InputMessages& in) { in.key_down('A', false); },
       {{w, WM_KEYDOWN, 'A', kPressed}}},
      {"a key again before it came up is an auto-repeat",
       [](InputMessages& in) {
         in.key_down('A', false);
         in.key_down('A', false);
         in.key_up('A', false);
         // The release in between has cleared the remembered key, so this counts as a first press
         // again.
         in.key_down('A', false);
       },
       {{w, WM_KEYDOWN, 'A', kPressed},
        {w, WM_KEYDOWN, 'A', kRepeated},
        {w, WM_KEYUP, 'A', kReleased},
        {w, WM_KEYDOWN, 'A', kPressed}}},
      {"only the last key pressed repeats",
       [](InputMessages& in) {
         in.key_down(VK_SHIFT, false);
         in.key_down('B', false);
         in.key_down('B', false);
         // Only one key is remembered. B has replaced Shift, so Shift is reported as newly pressed
         // although no release was seen.
         in.key_down(VK_SHIFT, false);
       },
       {{w, WM_KEYDOWN, VK_SHIFT, kPressed},
        {w, WM_KEYDOWN, 'B', kPressed},
        {w, WM_KEYDOWN, 'B', kRepeated},
        {w, WM_KEYDOWN, VK_SHIFT, kPressed}}},
      {"focus loss: the next press is no repeat",
       [](InputMessages& in) {
         in.key_down(VK_LEFT, false);
         // Posts WM_KILLFOCUS and also forgets the remembered key, since its release may go to
         // another window.
         in.focus_lost();
         in.key_down(VK_LEFT, false);
       },
       {{w, WM_KEYDOWN, VK_LEFT, kPressed},
        {w, WM_KILLFOCUS, 0, 0},
        {w, WM_KEYDOWN, VK_LEFT, kPressed}}},
      {"system keys and the close keystroke",
       [](InputMessages& in) {
         in.key_down(VK_MENU, true);
         in.key_down(VK_F4, true);
         // Posts the close command on its own; pressing F4 as a system key gives only its
         // WM_SYSKEYDOWN.
         in.close_keystroke();
         in.key_up(VK_F4, true);
       },
       {{w, WM_SYSKEYDOWN, VK_MENU, kPressed},
        {w, WM_SYSKEYDOWN, VK_F4, kPressed},
        {w, WM_SYSCOMMAND, SC_CLOSE, 0},
        {w, WM_SYSKEYUP, VK_F4, kReleased}}},
      {"a release is posted whoever saw the press; no key, nothing",
       [](InputMessages& in) {
         in.key_up('Q', false);
         // Key codes run from 1 to 255, so 0 and 256 are both dropped.
         in.key_down(0, false);
         in.key_down(256, false);
         in.key_up(0, false);
       },
       {{w, WM_KEYUP, 'Q', kReleased}}},
      {"characters: the code page's byte, else the code point",
       [](InputMessages& in) {
         in.typed(U'a');
         // The euro sign has a byte of its own in Windows-1252, 0x80, and so travels as WM_CHAR.
         // The next character has none and goes out as WM_UNICHAR with its full code point.
         in.typed(U'\u20AC');
         in.typed(U'\U0001F600');
         in.typed_byte(3);
         in.typed_byte(0xE9);
       },
       {{w, WM_CHAR, 'a', 1},
        {w, WM_CHAR, 0x80, 1},
        {w, WM_UNICHAR, 0x1F600, 1},
        {w, WM_CHAR, 3, 1},
        {w, WM_CHAR, 0xE9, 1}}},
      {"moves: new client points only",
       [&](InputMessages& in) {
         in.pointer_moved({5, 6}, left_shift);
         // Dropped although the held buttons differ: only a change of position counts as a move.
         in.pointer_moved({5, 6}, none);  // the same pixel
         // This and the next two lie just outside the left, right and bottom edges; (99, 79) after
         // them is the last pixel inside.
         in.pointer_moved({-1, 6}, none);
         in.pointer_moved({100, 6}, none);
         in.pointer_moved({5, 80}, none);
         in.pointer_moved({99, 79}, none);
         // Forgets the last position, without which the return to the same pixel would be
         // swallowed as no move.
         in.pointer_left();
         in.pointer_moved({99, 79}, none);  // back in at the same point
       },
       {{w, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, at(5, 6)},
        {w, WM_MOUSEMOVE, 0, at(99, 79)},
        {w, WM_MOUSEMOVE, 0, at(99, 79)}}},
      {"presses hold their button, releases no longer",
       [&](InputMessages& in) {
         // Held gives the state without the effect of this event: a press adds its own button to
         // the flags and a release takes its own away. Releasing left with left and right held
         // therefore leaves MK_RBUTTON alone.
         in.button_pressed(kLeftButton, {1, 2}, none, false);
         in.button_pressed(kRightButton, {1, 2}, Held{kLeftButton, 0}, false);
         in.button_pressed(kMiddleButton, {3, 4}, Held{0, kControlKey}, true);
         in.button_released(kLeftButton, {1, 2}, Held{kLeftButton | kRightButton, 0});
         in.button_released(kRightButton, {7, 8}, Held{kRightButton, kShiftKey});
         in.button_pressed(kLeftButton, {1, 2}, none, true);
       },
       {{w, WM_LBUTTONDOWN, MK_LBUTTON, at(1, 2)},
        {w, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, at(1, 2)},
        {w, WM_MBUTTONDBLCLK, MK_MBUTTON | MK_CONTROL, at(3, 4)},
        {w, WM_LBUTTONUP, MK_RBUTTON, at(1, 2)},
        {w, WM_RBUTTONUP, MK_SHIFT, at(7, 8)},
        {w, WM_LBUTTONDBLCLK, MK_LBUTTON, at(1, 2)}}},
      {"no release outside the client area, no unknown button",
       [&](InputMessages& in) {
         // One step past the right edge, then one above the top; neither release is posted.
         in.button_released(kLeftButton, {100, 2}, none);
         in.button_released(kLeftButton, {0, -1}, none);
         // A button must be exactly one of the three known bits: none, an unknown bit and two bits
         // together are all ignored.
         in.button_pressed(0, {1, 1}, none, false);
         in.button_pressed(8, {1, 1}, none, false);
         in.button_released(kLeftButton | kRightButton, {1, 1}, none);
       },
       {}},
      {"the wheel: notches in WHEEL_DELTA units beside the flags",
       [&](InputMessages& in) {
         in.wheel_turned(1, none);
         // The turn sits as a signed 16-bit number above the flags: -2 notches are -240, stored as
         // 0x10000 - 240 = 65296.
         in.wheel_turned(-2, left_shift);
         in.wheel_turned(0, none);
         // 1000 notches would be 120000, too much for 16 signed bits. The turn is cut to 273 whole
         // notches, 32760, as the next one would pass 32767; the other direction is cut alike.
         in.wheel_turned(1000, none);
         in.wheel_turned(-1000, none);
       },
       {{w, WM_MOUSEWHEEL, WParam{120} << 16, 0},
        {w, WM_MOUSEWHEEL, (WParam{0x10000 - 240} << 16) | MK_LBUTTON | MK_SHIFT, 0},
        {w, WM_MOUSEWHEEL, WParam{273 * 120} << 16, 0},
        {w, WM_MOUSEWHEEL, WParam{0x10000 - 273 * 120} << 16, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(posted_by(w, c.calls), c.expected);
  }
}

TEST(InputMessages, TheWindowSideReadsBackWhatTheBackendSidePacks) {
  // Three button bits and two modifier bits give 32 combinations, each of which must survive
  // packing and unpacking.
  for (unsigned buttons = 0; buttons < 8; ++buttons) {
    for (unsigned modifiers = 0; modifiers < 4; ++modifiers) {
      const Held held = held_of_mouse_flags(mouse_flags(Held{buttons, modifiers}));
      EXPECT_EQ(held.buttons, buttons);
      EXPECT_EQ(held.modifiers, modifiers);
    }
  }
  // The round trip alone would also pass if both directions swapped the same two bits; this ties
  // them to the MK_ values.
  EXPECT_EQ(mouse_flags(Held{kLeftButton | kRightButton | kMiddleButton, kShiftKey | kControlKey}),
            WParam{MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL});

  // What a mouse message must be read back as; clicks is 2 for a double click, which is also a
  // press, and 0 for a release or a move.
  struct Change {
    unsigned message;
    unsigned button;
    bool down;
    int clicks;
  };
  // A move is a valid mouse message that changes no button, so it gives a result with button 0
  // rather than none.
  for (const Change& c :
       {Change{WM_MOUSEMOVE, 0, false, 0}, Change{WM_LBUTTONDOWN, kLeftButton, true, 1},
        Change{WM_LBUTTONUP, kLeftButton, false, 0}, Change{WM_LBUTTONDBLCLK, kLeftButton, true, 2},
        Change{WM_RBUTTONDOWN, kRightButton, true, 1}, Change{WM_RBUTTONUP, kRightButton, false, 0},
        Change{WM_RBUTTONDBLCLK, kRightButton, true, 2},
        Change{WM_MBUTTONDOWN, kMiddleButton, true, 1},
        Change{WM_MBUTTONUP, kMiddleButton, false, 0},
        Change{WM_MBUTTONDBLCLK, kMiddleButton, true, 2}}) {
    SCOPED_TRACE(c.message);
    const auto got = button_change(c.message);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->button, c.button);
    EXPECT_EQ(got->down, c.down);
    EXPECT_EQ(got->clicks, c.clicks);
  }
  // The first two lie directly below and above the range of move and button messages, and so catch
  // a bound that is off by one.
  for (const unsigned message : {0x01FFu, WM_MOUSEWHEEL, WM_KEYDOWN, 0u})
    EXPECT_FALSE(button_change(message)) << message;

  // A key parameter taken apart: a signed repeat count in the low 16 bits and the flags in the
  // high 16.
  struct KeyParam {
    int repeat_count;
    unsigned flags;
    LParam lparam;
  };
  // A count of -1 must become 0xFFFF without its sign spilling into the flags, and be
  // sign-extended when read back. With count 7 and all flags set, the halves join to 0xFFFF0007.
  for (const KeyParam& k :
       {KeyParam{1, 0, 1}, KeyParam{1, 0x4000, kRepeated}, KeyParam{1, 0xC000, kReleased},
        KeyParam{-1, 0, 0xFFFF}, KeyParam{7, 0xFFFF, static_cast<LParam>(0xFFFF0007u)}}) {
    SCOPED_TRACE(k.lparam);
    EXPECT_EQ(key_message_param(k.repeat_count, k.flags), k.lparam);
    EXPECT_EQ(repeat_count_of(k.lparam), k.repeat_count);
    EXPECT_EQ(key_flags_of(k.lparam), k.flags);
    // 0x4000 within the flags is bit 30 of the whole parameter, the bit that marks a repeat.
    EXPECT_EQ(key_was_down(k.lparam), (k.flags & 0x4000) != 0);
  }
}

}  // namespace
}  // namespace vesk::desktop
