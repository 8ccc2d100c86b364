// The GTK backend's pure translations of input: virtual-key codes, key parameters,
// the characters of keys, and the double-click rule. No display needed.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/desktop/gtk/click_tracker.h"
#include "platform/desktop/gtk/key_translation.h"
#include "platform/desktop/messages.h"

namespace vesk::desktop::gtk {
namespace {

TEST(VirtualKey, FollowsTheSymbolForSpecialKeysAndThePlainSymbolForOthers) {
  struct Case {
    unsigned keyval, base, keycode, vk;
  };
  constexpr unsigned kNoKeycode = 0;
  for (const Case& c : {
           Case{GDK_KEY_a, GDK_KEY_a, 38, 'A'},
           Case{GDK_KEY_A, GDK_KEY_a, 38, 'A'},
           Case{GDK_KEY_exclam, GDK_KEY_1, 10, '1'},  // Shift+1
           Case{GDK_KEY_0, GDK_KEY_0, 19, '0'},
           Case{GDK_KEY_KP_Home, GDK_KEY_KP_Home, 79, VK_HOME},  // keypad 7, Num Lock off
           Case{GDK_KEY_KP_7, GDK_KEY_KP_Home, 79, 0x67},        // keypad 7, Num Lock on
           Case{GDK_KEY_KP_Begin, GDK_KEY_KP_Begin, 84, VK_CLEAR},
           Case{GDK_KEY_KP_Up, GDK_KEY_KP_Up, 80, VK_UP},
           Case{GDK_KEY_KP_Delete, GDK_KEY_KP_Delete, 91, VK_DELETE},
           Case{GDK_KEY_KP_Enter, GDK_KEY_KP_Enter, 104, VK_RETURN},
           Case{GDK_KEY_ISO_Left_Tab, GDK_KEY_Tab, 23, VK_TAB},
           Case{GDK_KEY_F1, GDK_KEY_F1, 67, VK_F1},
           Case{GDK_KEY_F12, GDK_KEY_F12, 96, VK_F12},
           Case{GDK_KEY_Menu, GDK_KEY_Menu, 135, VK_APPS},
           Case{GDK_KEY_Shift_R, GDK_KEY_Shift_R, 62, VK_SHIFT},
           Case{GDK_KEY_colon, GDK_KEY_semicolon, 47, 0xBA},
           Case{GDK_KEY_bracketleft, GDK_KEY_bracketleft, 34, 0xDB},
           // A Cyrillic layout: the letter keys keep the codes of their places.
           Case{GDK_KEY_Cyrillic_ef, GDK_KEY_Cyrillic_ef, 38, 'A'},
           Case{GDK_KEY_Cyrillic_ya, GDK_KEY_Cyrillic_ya, 52, 'Z'},
           Case{GDK_KEY_eacute, GDK_KEY_eacute, 11, '2'},  // the digit row of a French layout
           Case{GDK_KEY_eacute, GDK_KEY_eacute, kNoKeycode, 0},
           // A dead key, and another layout's punctuation: by the place of the key.
           Case{GDK_KEY_dead_acute, GDK_KEY_dead_acute, 48, 0xDE},
           Case{GDK_KEY_dead_circumflex, GDK_KEY_dead_circumflex, 34, 0xDB},
           Case{GDK_KEY_ssharp, GDK_KEY_ssharp, 20, 0xBD},
           Case{GDK_KEY_dead_acute, GDK_KEY_dead_acute, kNoKeycode, 0},
       }) {
    EXPECT_EQ(virtual_key(c.keyval, c.base, c.keycode), c.vk)
        << "keyval 0x" << std::hex << c.keyval << " keycode " << std::dec << c.keycode;
  }
}

// Every symbol that names a key of its own, with the code it gives whatever the key's place: the
// function keys, the keypad in both Num Lock states, modifiers and editing keys.
struct SpecialKey {
  unsigned keyval, vk;
};
const std::vector<SpecialKey> kSpecialKeys = [] {
  std::vector<SpecialKey> keys = {
      {GDK_KEY_BackSpace, 0x08},     // VK_BACK
      {GDK_KEY_Tab, 0x09},           // VK_TAB
      {GDK_KEY_ISO_Left_Tab, 0x09},  // VK_TAB
      {GDK_KEY_KP_Tab, 0x09},        // VK_TAB
      {GDK_KEY_Clear, 0x0C},         // VK_CLEAR
      {GDK_KEY_KP_Begin, 0x0C},      // VK_CLEAR
      {GDK_KEY_Return, 0x0D},        // VK_RETURN
      {GDK_KEY_KP_Enter, 0x0D},      // VK_RETURN
      {GDK_KEY_Shift_L, 0x10},       // VK_SHIFT
      {GDK_KEY_Shift_R, 0x10},       // VK_SHIFT
      {GDK_KEY_Control_L, 0x11},     // VK_CONTROL
      {GDK_KEY_Control_R, 0x11},     // VK_CONTROL
      {GDK_KEY_Alt_L, 0x12},         // VK_MENU
      {GDK_KEY_Alt_R, 0x12},         // VK_MENU
      {GDK_KEY_Meta_L, 0x12},        // VK_MENU
      {GDK_KEY_Meta_R, 0x12},        // VK_MENU
      {GDK_KEY_Pause, 0x13},         // VK_PAUSE
      {GDK_KEY_Caps_Lock, 0x14},     // VK_CAPITAL
      {GDK_KEY_Escape, 0x1B},        // VK_ESCAPE
      {GDK_KEY_space, 0x20},         // VK_SPACE
      {GDK_KEY_KP_Space, 0x20},      // VK_SPACE
      {GDK_KEY_Page_Up, 0x21},       // VK_PRIOR
      {GDK_KEY_KP_Page_Up, 0x21},    // VK_PRIOR
      {GDK_KEY_Page_Down, 0x22},     // VK_NEXT
      {GDK_KEY_KP_Page_Down, 0x22},  // VK_NEXT
      {GDK_KEY_End, 0x23},           // VK_END
      {GDK_KEY_KP_End, 0x23},        // VK_END
      {GDK_KEY_Home, 0x24},          // VK_HOME
      {GDK_KEY_KP_Home, 0x24},       // VK_HOME
      {GDK_KEY_Left, 0x25},          // VK_LEFT
      {GDK_KEY_KP_Left, 0x25},       // VK_LEFT
      {GDK_KEY_Up, 0x26},            // VK_UP
      {GDK_KEY_KP_Up, 0x26},         // VK_UP
      {GDK_KEY_Right, 0x27},         // VK_RIGHT
      {GDK_KEY_KP_Right, 0x27},      // VK_RIGHT
      {GDK_KEY_Down, 0x28},          // VK_DOWN
      {GDK_KEY_KP_Down, 0x28},       // VK_DOWN
      {GDK_KEY_Select, 0x29},        // VK_SELECT
      {GDK_KEY_Execute, 0x2B},       // VK_EXECUTE
      {GDK_KEY_Print, 0x2C},         // VK_SNAPSHOT
      {GDK_KEY_Sys_Req, 0x2C},       // VK_SNAPSHOT
      {GDK_KEY_Insert, 0x2D},        // VK_INSERT
      {GDK_KEY_KP_Insert, 0x2D},     // VK_INSERT
      {GDK_KEY_Delete, 0x2E},        // VK_DELETE
      {GDK_KEY_KP_Delete, 0x2E},     // VK_DELETE
      {GDK_KEY_Help, 0x2F},          // VK_HELP
      {GDK_KEY_Super_L, 0x5B},       // VK_LWIN
      {GDK_KEY_Super_R, 0x5C},       // VK_RWIN
      {GDK_KEY_Menu, 0x5D},          // VK_APPS
      {GDK_KEY_KP_Multiply, 0x6A},   // VK_MULTIPLY
      {GDK_KEY_KP_Add, 0x6B},        // VK_ADD
      {GDK_KEY_KP_Separator, 0x6C},  // VK_SEPARATOR
      {GDK_KEY_KP_Subtract, 0x6D},   // VK_SUBTRACT
      {GDK_KEY_KP_Decimal, 0x6E},    // VK_DECIMAL
      {GDK_KEY_KP_Divide, 0x6F},     // VK_DIVIDE
      {GDK_KEY_Num_Lock, 0x90},      // VK_NUMLOCK
      {GDK_KEY_Scroll_Lock, 0x91},   // VK_SCROLL
  };
  for (unsigned i = 0; i < 24; ++i) keys.push_back({GDK_KEY_F1 + i, 0x70 + i});  // VK_F1 to VK_F24
  for (unsigned i = 0; i < 10; ++i)
    keys.push_back({GDK_KEY_KP_0 + i, 0x60 + i});  // VK_NUMPAD0 to 9
  return keys;
}();

TEST(VirtualKey, EverySymbolOfASpecialKeyGivesItsCodeAndNoOtherSymbolDoes) {
  // With neither an unmodified symbol nor a key code to fall back on, only the symbol counts:
  // every symbol of the 16-bit range is looked at, so a symbol the table gained or lost shows.
  std::map<unsigned, unsigned> expected;
  for (const SpecialKey& k : kSpecialKeys) expected[k.keyval] = k.vk;
  int wrong = 0;
  for (unsigned keyval = 0; keyval <= 0xFFFF && wrong < 10; ++keyval) {
    const auto it = expected.find(keyval);
    const unsigned want = it == expected.end() ? 0 : it->second;
    const unsigned got = virtual_key(keyval, 0, 0);
    if (got != want) ++wrong;
    EXPECT_EQ(got, want) << "keyval 0x" << std::hex << keyval;
  }
  EXPECT_EQ(expected.size(), kSpecialKeys.size()) << "a symbol listed twice";
}

TEST(KeyParam, CarriesRepeatCountAndStateBitsOnly) {
  EXPECT_EQ(key_param(false, false), 0x00000001u);
  EXPECT_EQ(key_param(true, false), 0x40000001u);
  EXPECT_EQ(key_param(true, true), 0xC0000001u);
}

TEST(KeyCharacter, GivesTheCodePageByteOrTheControlCode) {
  struct Case {
    unsigned keyval;
    char32_t unicode;
    bool control;
    std::optional<unsigned char> c;
  };
  for (const Case& c : {
           Case{GDK_KEY_a, 'a', false, 'a'},
           Case{GDK_KEY_A, 'A', false, 'A'},
           Case{GDK_KEY_eacute, 0xE9, false, 0xE9},
           Case{GDK_KEY_EuroSign, 0x20AC, false, 0x80},
           Case{GDK_KEY_Cyrillic_a, 0x430, false, std::nullopt},
           Case{GDK_KEY_Return, '\r', false, 13},
           Case{GDK_KEY_KP_Enter, '\r', false, 13},
           Case{GDK_KEY_Return, '\r', true, 10},
           Case{GDK_KEY_BackSpace, 8, false, 8},
           Case{GDK_KEY_BackSpace, 8, true, 127},
           Case{GDK_KEY_Tab, 9, false, 9},
           Case{GDK_KEY_ISO_Left_Tab, 0, false, 9},
           Case{GDK_KEY_Escape, 27, false, 27},
           Case{GDK_KEY_Delete, 127, false, std::nullopt},
           Case{GDK_KEY_KP_Delete, 127, false, std::nullopt},
           Case{GDK_KEY_Home, 0, false, std::nullopt},
           Case{GDK_KEY_KP_1, '1', false, '1'},
           Case{GDK_KEY_c, 'c', true, 3},
           Case{GDK_KEY_C, 'C', true, 3},
           Case{GDK_KEY_bracketleft, '[', true, 27},
           Case{GDK_KEY_space, ' ', true, ' '},
           Case{GDK_KEY_1, '1', true, std::nullopt},
       }) {
    EXPECT_EQ(key_character(c.keyval, c.unicode, c.control), c.c)
        << "keyval 0x" << std::hex << c.keyval << (c.control ? " with Ctrl" : "");
  }
}

TEST(ClickTracker, SecondPressOfTheSameButtonSoonAndNearIsADoubleClick) {
  const ClickTracker::Limits limits{400, 5};
  struct Press {
    unsigned button;
    std::uint32_t time;
    raster::Point at;
    bool double_click;
  };
  struct Case {
    const char* name;
    std::vector<Press> presses;
  };
  for (const Case& c : std::vector<Case>{
           {"quick and near", {{1, 1000, {10, 10}, false}, {1, 1400, {15, 5}, true}}},
           {"the third press starts afresh",
            {{1, 0, {0, 0}, false},
             {1, 100, {0, 0}, true},
             {1, 200, {0, 0}, false},
             {1, 300, {0, 0}, true}}},
           {"too slow", {{1, 1000, {10, 10}, false}, {1, 1401, {10, 10}, false}}},
           {"too far", {{1, 1000, {10, 10}, false}, {1, 1100, {16, 10}, false}}},
           {"too far down", {{1, 1000, {10, 10}, false}, {1, 1100, {10, 4}, false}}},
           {"another button", {{1, 1000, {10, 10}, false}, {3, 1100, {10, 10}, false}}},
           {"across the clock's wrap", {{1, 0xFFFFFF00u, {7, 7}, false}, {1, 0x50, {7, 7}, true}}},
       }) {
    SCOPED_TRACE(c.name);
    ClickTracker tracker;
    for (const Press& p : c.presses)
      EXPECT_EQ(tracker.press(p.button, p.time, p.at, limits), p.double_click) << p.time;
  }
}

}  // namespace
}  // namespace vesk::desktop::gtk
