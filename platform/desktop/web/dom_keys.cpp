/*
 * Turns the two names a browser gives a key event, its place and its meaning, into a Windows
 * virtual-key code, and separately into the character typed. virtual_key tries the place first, by
 * fixed patterns for letters, digits and the keypad and then by a sorted table, and falls back to
 * the meaning when the place is unknown. typed_character looks only at the meaning and at Ctrl. A
 * code of 0 means no match throughout, which lets the lookups be chained.
 */
#include "platform/desktop/web/dom_keys.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/desktop/messages.h"

namespace vesk::desktop::web {

namespace {

// Codes beyond those the library itself names.
constexpr unsigned VK_PAUSE = 0x13;
constexpr unsigned VK_CAPITAL = 0x14;
constexpr unsigned VK_SNAPSHOT = 0x2C;
constexpr unsigned VK_HELP = 0x2F;
constexpr unsigned VK_LWIN = 0x5B;
constexpr unsigned VK_RWIN = 0x5C;
// The ten keypad digits run from here to 0x69, so keypad_key can add the digit.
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

// One row of the table; `name` views a string literal, so a row owns nothing.
struct NameCode {
  std::string_view name;
  unsigned vk;
};

// Keys named the same by place and by meaning (the browser uses one name for both), and the
// places of the punctuation keys, as a US keyboard has them.
constexpr auto kNamedKeys = [] {
  auto keys = std::to_array<NameCode>({
      {"Backspace", VK_BACK},
      {"Tab", VK_TAB},
      {"Clear", VK_CLEAR},
      {"Enter", VK_RETURN},
      {"NumpadEnter", VK_RETURN},
      {"Shift", VK_SHIFT},
      {"ShiftLeft", VK_SHIFT},
      {"ShiftRight", VK_SHIFT},
      {"Control", VK_CONTROL},
      {"ControlLeft", VK_CONTROL},
      {"ControlRight", VK_CONTROL},
      {"Alt", VK_MENU},
      {"AltLeft", VK_MENU},
      {"AltRight", VK_MENU},
      {"Pause", VK_PAUSE},
      {"CapsLock", VK_CAPITAL},
      {"Escape", VK_ESCAPE},
      {"Space", VK_SPACE},
      {" ", VK_SPACE},
      {"PageUp", VK_PRIOR},
      {"PageDown", VK_NEXT},
      {"End", VK_END},
      {"Home", VK_HOME},
      {"ArrowLeft", VK_LEFT},
      {"ArrowUp", VK_UP},
      {"ArrowRight", VK_RIGHT},
      {"ArrowDown", VK_DOWN},
      {"PrintScreen", VK_SNAPSHOT},
      {"Insert", VK_INSERT},
      {"Delete", VK_DELETE},
      {"Help", VK_HELP},
      {"Meta", VK_LWIN},
      {"MetaLeft", VK_LWIN},
      {"MetaRight", VK_RWIN},
      {"OSLeft", VK_LWIN},
      {"OSRight", VK_RWIN},
      {"ContextMenu", VK_APPS},
      {"NumpadMultiply", VK_MULTIPLY},
      {"NumpadAdd", VK_ADD},
      {"NumpadComma", VK_SEPARATOR},
      {"NumpadSubtract", VK_SUBTRACT},
      {"NumpadDivide", VK_DIVIDE},
      {"NumLock", VK_NUMLOCK},
      {"ScrollLock", VK_SCROLL},
      {"Semicolon", VK_OEM_1},
      {"Equal", VK_OEM_PLUS},
      {"Comma", VK_OEM_COMMA},
      {"Minus", VK_OEM_MINUS},
      {"Period", VK_OEM_PERIOD},
      {"Slash", VK_OEM_2},
      {"Backquote", VK_OEM_3},
      {"BracketLeft", VK_OEM_4},
      {"Backslash", VK_OEM_5},
      {"BracketRight", VK_OEM_6},
      {"Quote", VK_OEM_7},
      {"IntlBackslash", VK_OEM_102},
  });
  // named_key searches by halves, so the rows must be in order; sorting here, at compile time,
  // lets them be listed above in any order.
  std::sort(keys.begin(), keys.end(), [](NameCode a, NameCode b) { return a.name < b.name; });
  return keys;
}();
// Equal names stand side by side only after the sort, so comparing neighbours is enough to find
// them.
static_assert(std::adjacent_find(kNamedKeys.begin(), kNamedKeys.end(),
                                 [](NameCode a, NameCode b) { return a.name == b.name; }) ==
                  kNamedKeys.end(),
              "a name listed twice");

unsigned named_key(std::string_view name) {
  const auto* it =
      std::lower_bound(kNamedKeys.begin(), kNamedKeys.end(), name,
                       [](NameCode entry, std::string_view wanted) { return entry.name < wanted; });
  // The search stops at the first name not less than the wanted one, which need not be equal: "F5"
  // lands on "Help" and must give 0.
  return it != kNamedKeys.end() && it->name == name ? it->vk : 0;
}

// "F1" to "F24".
unsigned function_key(std::string_view name) {
  // At most two characters follow the F, so n cannot overflow.
  if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return 0;
  unsigned n = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + static_cast<unsigned>(c - '0');
  }
  // "F12" gives n = 12 and so VK_F1 + 11; "F0" and "F25" give 0.
  return n >= 1 && n <= 24 ? VK_F1 + (n - 1) : 0;
}

// A key known only by what it types: a letter or a digit of the main row.
unsigned character_key(std::string_view key) {
  if (key.size() != 1) return 0;
  const char c = key[0];
  if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<unsigned>(c);
  // Shift changes the character but not the key, so both characters of a US key share its code.
  switch (c) {
    case ';':
    case ':':
      return VK_OEM_1;
    case '=':
    case '+':
      return VK_OEM_PLUS;
    case ',':
    case '<':
      return VK_OEM_COMMA;
    case '-':
    case '_':
      return VK_OEM_MINUS;
    case '.':
    case '>':
      return VK_OEM_PERIOD;
    case '/':
    case '?':
      return VK_OEM_2;
    case '`':
    case '~':
      return VK_OEM_3;
    case '[':
    case '{':
      return VK_OEM_4;
    case '\\':
    case '|':
      return VK_OEM_5;
    case ']':
    case '}':
      return VK_OEM_6;
    case '\'':
    case '"':
      return VK_OEM_7;
    default:
      return 0;
  }
}

// Names go first because " " is a single character that only the table knows; a lone "F" is too
// short for function_key and ends up as the letter.
unsigned by_meaning(std::string_view key) {
  if (unsigned vk = named_key(key)) return vk;
  if (unsigned vk = function_key(key)) return vk;
  return character_key(key);
}

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// A keypad key: its digit with Num Lock on, else the cursor key it means.
unsigned keypad_key(std::string_view code, std::string_view key) {
  // The caller has matched the prefix; on a shorter string substr would throw.
  const std::string_view rest = code.substr(6);  // after "Numpad"
  if (rest.size() == 1 && rest[0] >= '0' && rest[0] <= '9') {
    // "Numpad4" with the key "4" gives 0x64, with "ArrowLeft" VK_LEFT.
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9')
      return VK_NUMPAD0 + static_cast<unsigned>(rest[0] - '0');
    return named_key(key);
  }
  if (rest == "Decimal") return key == "Delete" ? VK_DELETE : VK_DECIMAL;
  return named_key(code);
}

// Decodes the one UTF-8 character `text` holds; nullopt for none or more than one.
std::optional<char32_t> single_character(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
  // A named key stops here: the lead byte of "Dead" announces one byte, but the text has four.
  if (length == 0 || text.size() != length) return std::nullopt;
  // The mask drops the lead's length bits: for the bytes C3 A9, C3 & 1F is 3, and 3 << 6 | 29
  // gives E9.
  char32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0u) != 0x80u) return std::nullopt;
    c = (c << 6) | (byte & 0x3Fu);
  }
  return c;
}

}  // namespace

unsigned virtual_key(std::string_view code, std::string_view key) {
  if (code.empty() || code == "Unidentified") return by_meaning(key);
  if (starts_with(code, "Key") && code.size() == 4 && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<unsigned>(code[3]);
  if (starts_with(code, "Digit") && code.size() == 6 && code[5] >= '0' && code[5] <= '9')
    return static_cast<unsigned>(code[5]);
  // The keypad's answer is final, even when it is 0: the meaning is not tried afterwards.
  if (starts_with(code, "Numpad")) return keypad_key(code, key);
  if (unsigned vk = named_key(code)) return vk;
  if (unsigned vk = function_key(code)) return vk;
  return by_meaning(key);
}

std::optional<char32_t> typed_character(std::string_view key, bool control) {
  // These names are tested before single_character, which refuses a text of several characters.
  if (key == "Enter") return control ? U'\n' : U'\r';
  if (key == "Backspace") return control ? char32_t{127} : char32_t{8};
  if (key == "Tab") return U'\t';
  if (key == "Escape") return char32_t{27};
  const std::optional<char32_t> c = single_character(key);
  if (!c || *c < 0x20 || *c == 0x7F) return std::nullopt;
  if (!control) return c;
  // Ctrl turns letters and @ [ \ ] ^ _ into the control codes 0 to 31; space stays a space.
  if (*c >= 'a' && *c <= 'z') return *c - 'a' + 1;
  if (*c >= 'A' && *c <= 'Z') return *c - 'A' + 1;
  // Letters have returned already, so the range holds just the six signs: '[' gives 27. '@' gives
  // 0, which is still a character typed, so callers must test the optional and not its value.
  if (*c >= '@' && *c <= '_') return *c - '@';
  if (*c == ' ') return U' ';
  return std::nullopt;
}

}  // namespace vesk::desktop::web
