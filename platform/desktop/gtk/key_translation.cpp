#include "platform/desktop/gtk/key_translation.h"

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <array>

#include "platform/desktop/messages.h"
#include "platform/desktop/windows_1252.h"

namespace vesk::desktop::gtk {

namespace {

// Codes beyond those the library itself names.
constexpr unsigned VK_PAUSE = 0x13;
constexpr unsigned VK_CAPITAL = 0x14;
constexpr unsigned VK_SELECT = 0x29;
constexpr unsigned VK_EXECUTE = 0x2B;
constexpr unsigned VK_SNAPSHOT = 0x2C;
constexpr unsigned VK_HELP = 0x2F;
constexpr unsigned VK_LWIN = 0x5B;
constexpr unsigned VK_RWIN = 0x5C;
constexpr unsigned VK_NUMPAD0 = 0x60;
constexpr unsigned VK_MULTIPLY = 0x6A;
constexpr unsigned VK_ADD = 0x6B;
constexpr unsigned VK_SEPARATOR = 0x6C;
constexpr unsigned VK_SUBTRACT = 0x6D;
constexpr unsigned VK_DECIMAL = 0x6E;
constexpr unsigned VK_DIVIDE = 0x6F;
constexpr unsigned VK_NUMLOCK = 0x90;
constexpr unsigned VK_SCROLL = 0x91;
constexpr unsigned VK_OEM_102 = 0xE2;

// Symbols that name a key of their own, whatever the key's place: the keypad gives cursor keys or
// digits depending on Num Lock, as it does on the system the codes come from. Sorted by symbol
// once, at compile time, so that the list can stay in the order of the codes.
struct SymbolCode {
  unsigned keyval;
  unsigned vk;
};

constexpr auto kSpecialKeys = [] {
  auto keys = std::to_array<SymbolCode>({
      {GDK_KEY_BackSpace, VK_BACK},
      {GDK_KEY_Tab, VK_TAB},
      {GDK_KEY_ISO_Left_Tab, VK_TAB},
      {GDK_KEY_KP_Tab, VK_TAB},
      {GDK_KEY_Clear, VK_CLEAR},
      {GDK_KEY_KP_Begin, VK_CLEAR},
      {GDK_KEY_Return, VK_RETURN},
      {GDK_KEY_KP_Enter, VK_RETURN},
      {GDK_KEY_Shift_L, VK_SHIFT},
      {GDK_KEY_Shift_R, VK_SHIFT},
      {GDK_KEY_Control_L, VK_CONTROL},
      {GDK_KEY_Control_R, VK_CONTROL},
      {GDK_KEY_Alt_L, VK_MENU},
      {GDK_KEY_Alt_R, VK_MENU},
      {GDK_KEY_Meta_L, VK_MENU},
      {GDK_KEY_Meta_R, VK_MENU},
      {GDK_KEY_Pause, VK_PAUSE},
      {GDK_KEY_Caps_Lock, VK_CAPITAL},
      {GDK_KEY_Escape, VK_ESCAPE},
      {GDK_KEY_space, VK_SPACE},
      {GDK_KEY_KP_Space, VK_SPACE},
      {GDK_KEY_Page_Up, VK_PRIOR},
      {GDK_KEY_KP_Page_Up, VK_PRIOR},
      {GDK_KEY_Page_Down, VK_NEXT},
      {GDK_KEY_KP_Page_Down, VK_NEXT},
      {GDK_KEY_End, VK_END},
      {GDK_KEY_KP_End, VK_END},
      {GDK_KEY_Home, VK_HOME},
      {GDK_KEY_KP_Home, VK_HOME},
      {GDK_KEY_Left, VK_LEFT},
      {GDK_KEY_KP_Left, VK_LEFT},
      {GDK_KEY_Up, VK_UP},
      {GDK_KEY_KP_Up, VK_UP},
      {GDK_KEY_Right, VK_RIGHT},
      {GDK_KEY_KP_Right, VK_RIGHT},
      {GDK_KEY_Down, VK_DOWN},
      {GDK_KEY_KP_Down, VK_DOWN},
      {GDK_KEY_Select, VK_SELECT},
      {GDK_KEY_Execute, VK_EXECUTE},
      {GDK_KEY_Print, VK_SNAPSHOT},
      {GDK_KEY_Sys_Req, VK_SNAPSHOT},
      {GDK_KEY_Insert, VK_INSERT},
      {GDK_KEY_KP_Insert, VK_INSERT},
      {GDK_KEY_Delete, VK_DELETE},
      {GDK_KEY_KP_Delete, VK_DELETE},
      {GDK_KEY_Help, VK_HELP},
      {GDK_KEY_Super_L, VK_LWIN},
      {GDK_KEY_Super_R, VK_RWIN},
      {GDK_KEY_Menu, VK_APPS},
      {GDK_KEY_KP_Multiply, VK_MULTIPLY},
      {GDK_KEY_KP_Add, VK_ADD},
      {GDK_KEY_KP_Separator, VK_SEPARATOR},
      {GDK_KEY_KP_Subtract, VK_SUBTRACT},
      {GDK_KEY_KP_Decimal, VK_DECIMAL},
      {GDK_KEY_KP_Divide, VK_DIVIDE},
      {GDK_KEY_Num_Lock, VK_NUMLOCK},
      {GDK_KEY_Scroll_Lock, VK_SCROLL},
  });
  std::sort(keys.begin(), keys.end(),
            [](SymbolCode a, SymbolCode b) { return a.keyval < b.keyval; });
  return keys;
}();
static_assert(std::adjacent_find(kSpecialKeys.begin(), kSpecialKeys.end(),
                                 [](SymbolCode a, SymbolCode b) { return a.keyval == b.keyval; }) ==
                  kSpecialKeys.end(),
              "a symbol listed twice");

unsigned special_key(unsigned keyval) {
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) return VK_F1 + (keyval - GDK_KEY_F1);
  if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) return VK_NUMPAD0 + (keyval - GDK_KEY_KP_0);
  const auto* it =
      std::lower_bound(kSpecialKeys.begin(), kSpecialKeys.end(), keyval,
                       [](SymbolCode entry, unsigned wanted) { return entry.keyval < wanted; });
  return it != kSpecialKeys.end() && it->keyval == keyval ? it->vk : 0;
}

// Letters, digits and punctuation: by the key's unshifted symbol, so Shift+1 is still '1'.
unsigned character_key(unsigned base) {
  if (base >= GDK_KEY_a && base <= GDK_KEY_z) return 'A' + (base - GDK_KEY_a);
  if (base >= GDK_KEY_A && base <= GDK_KEY_Z) return base;
  if (base >= GDK_KEY_0 && base <= GDK_KEY_9) return base;
  switch (base) {
    case GDK_KEY_semicolon:
      return VK_OEM_1;
    case GDK_KEY_equal:
    case GDK_KEY_plus:
      return VK_OEM_PLUS;
    case GDK_KEY_comma:
      return VK_OEM_COMMA;
    case GDK_KEY_minus:
      return VK_OEM_MINUS;
    case GDK_KEY_period:
      return VK_OEM_PERIOD;
    case GDK_KEY_slash:
      return VK_OEM_2;
    case GDK_KEY_grave:
      return VK_OEM_3;
    case GDK_KEY_bracketleft:
      return VK_OEM_4;
    case GDK_KEY_backslash:
      return VK_OEM_5;
    case GDK_KEY_bracketright:
      return VK_OEM_6;
    case GDK_KEY_apostrophe:
      return VK_OEM_7;
    case GDK_KEY_less:
      return VK_OEM_102;
    default:
      return 0;
  }
}

// Punctuation keys whose symbol is none of the above (a dead key, another layout's symbol): by
// their place on the keyboard, as the US layout has them. `key` is the evdev key code.
unsigned positional_punctuation(unsigned key) {
  switch (key) {
    case 12:
      return VK_OEM_MINUS;
    case 13:
      return VK_OEM_PLUS;
    case 26:
      return VK_OEM_4;
    case 27:
      return VK_OEM_6;
    case 39:
      return VK_OEM_1;
    case 40:
      return VK_OEM_7;
    case 41:
      return VK_OEM_3;
    case 43:
      return VK_OEM_5;
    case 51:
      return VK_OEM_COMMA;
    case 52:
      return VK_OEM_PERIOD;
    case 53:
      return VK_OEM_2;
    case 86:
      return VK_OEM_102;
    default:
      return 0;
  }
}

// Letter and digit keys whose symbol is no Latin letter (another script, the digit row of some
// layouts): by their place on the keyboard; then punctuation by place. X key code = evdev key
// code + 8.
unsigned positional_key(unsigned keycode) {
  static constexpr char kRows[] =
      "1234567890"  // evdev 2 to 11
      "\0\0\0\0"    // 12 to 15
      "QWERTYUIOP"  // 16 to 25
      "\0\0\0\0"    // 26 to 29
      "ASDFGHJKL"   // 30 to 38
      "\0\0\0\0\0"  // 39 to 43
      "ZXCVBNM";    // 44 to 50
  if (keycode < 8) return 0;
  if (keycode >= 8 + 2 && keycode <= 8 + 50) {
    if (const auto letter = static_cast<unsigned char>(kRows[keycode - 8 - 2])) return letter;
  }
  return positional_punctuation(keycode - 8);
}

}  // namespace

unsigned virtual_key(unsigned keyval, unsigned base_keyval, unsigned keycode) {
  if (unsigned vk = special_key(keyval)) return vk;
  if (unsigned vk = character_key(base_keyval)) return vk;
  return positional_key(keycode);
}

std::optional<unsigned char> key_character(unsigned keyval, char32_t unicode, bool control) {
  switch (keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      return control ? 10 : 13;
    case GDK_KEY_BackSpace:
      return control ? 127 : 8;
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_KP_Tab:
      return 9;
    case GDK_KEY_Escape:
      return 27;
    // Symbols the toolkit gives a character that the keys do not type.
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete:
    case GDK_KEY_Clear:
    case GDK_KEY_Linefeed:
      return std::nullopt;
    default:
      break;
  }
  if (unicode == 0) return std::nullopt;
  if (control) {
    // Ctrl turns letters and @ [ \ ] ^ _ into the control codes 0 to 31; space stays a space;
    // anything else types nothing.
    if (unicode >= 'a' && unicode <= 'z') return static_cast<unsigned char>(unicode - 'a' + 1);
    if (unicode >= '@' && unicode <= '_') return static_cast<unsigned char>(unicode - '@');
    if (unicode == ' ') return ' ';
    return std::nullopt;
  }
  return to_windows_1252(unicode);
}

}  // namespace vesk::desktop::gtk
