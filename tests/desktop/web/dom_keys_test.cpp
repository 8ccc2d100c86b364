// The page's key events as the window procedure takes them: codes by the key's place, the
// keypad by Num Lock, characters with and without Ctrl.
#include "platform/desktop/web/dom_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/desktop/messages.h"

namespace vesk::desktop::web {
namespace {

struct KeyCase {
  const char* code;
  const char* key;
  unsigned vk;
};

class VirtualKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKey, IsTheKeysCode) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(virtual_key(c.code, c.key), c.vk) << "code " << c.code << ", key " << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VirtualKey,
    ::testing::Values(
        // Letters and digits by place, whatever they type (Shift, another layout, a dead key).
        KeyCase{"KeyA", "a", 'A'}, KeyCase{"KeyA", "A", 'A'}, KeyCase{"KeyQ", "a", 'Q'},
        KeyCase{"KeyZ", "\xD1\x8F", 'Z'}, KeyCase{"Digit1", "!", '1'}, KeyCase{"Digit0", "0", '0'},
        KeyCase{"Digit2", "\xC3\xA9", '2'},
        // Punctuation by its place on a US keyboard.
        KeyCase{"Semicolon", "\xC3\xB6", VK_OEM_1}, KeyCase{"Equal", "+", VK_OEM_PLUS},
        KeyCase{"Comma", "<", VK_OEM_COMMA}, KeyCase{"Minus", "_", VK_OEM_MINUS},
        KeyCase{"Period", ".", VK_OEM_PERIOD}, KeyCase{"Slash", "?", VK_OEM_2},
        KeyCase{"Backquote", "Dead", VK_OEM_3}, KeyCase{"BracketLeft", "[", VK_OEM_4},
        KeyCase{"Backslash", "|", VK_OEM_5}, KeyCase{"BracketRight", "]", VK_OEM_6},
        KeyCase{"Quote", "Dead", VK_OEM_7}, KeyCase{"IntlBackslash", "<", 0xE2},
        // Named keys, both sides of the modifiers alike.
        KeyCase{"Enter", "Enter", VK_RETURN}, KeyCase{"NumpadEnter", "Enter", VK_RETURN},
        KeyCase{"Backspace", "Backspace", VK_BACK}, KeyCase{"Tab", "Tab", VK_TAB},
        KeyCase{"Escape", "Escape", VK_ESCAPE}, KeyCase{"Space", " ", VK_SPACE},
        KeyCase{"ShiftLeft", "Shift", VK_SHIFT}, KeyCase{"ShiftRight", "Shift", VK_SHIFT},
        KeyCase{"ControlRight", "Control", VK_CONTROL}, KeyCase{"AltLeft", "Alt", VK_MENU},
        KeyCase{"AltRight", "AltGraph", VK_MENU}, KeyCase{"ArrowLeft", "ArrowLeft", VK_LEFT},
        KeyCase{"ArrowDown", "ArrowDown", VK_DOWN}, KeyCase{"PageUp", "PageUp", VK_PRIOR},
        KeyCase{"PageDown", "PageDown", VK_NEXT}, KeyCase{"Home", "Home", VK_HOME},
        KeyCase{"End", "End", VK_END}, KeyCase{"Insert", "Insert", VK_INSERT},
        KeyCase{"Delete", "Delete", VK_DELETE}, KeyCase{"ContextMenu", "ContextMenu", VK_APPS},
        KeyCase{"MetaLeft", "Meta", 0x5B}, KeyCase{"MetaRight", "Meta", 0x5C},
        KeyCase{"CapsLock", "CapsLock", 0x14}, KeyCase{"NumLock", "NumLock", 0x90},
        KeyCase{"F1", "F1", VK_F1}, KeyCase{"F12", "F12", VK_F12},
        KeyCase{"F24", "F24", VK_F1 + 23}, KeyCase{"F25", "F25", 0}, KeyCase{"F0", "F0", 0},
        // The keypad: digits with Num Lock on, the cursor keys they mean with it off.
        KeyCase{"Numpad4", "4", 0x64}, KeyCase{"Numpad4", "ArrowLeft", VK_LEFT},
        KeyCase{"Numpad0", "Insert", VK_INSERT}, KeyCase{"Numpad5", "Clear", VK_CLEAR},
        KeyCase{"Numpad9", "PageUp", VK_PRIOR}, KeyCase{"NumpadDecimal", ".", 0x6E},
        KeyCase{"NumpadDecimal", ",", 0x6E}, KeyCase{"NumpadDecimal", "Delete", VK_DELETE},
        KeyCase{"NumpadMultiply", "*", 0x6A}, KeyCase{"NumpadAdd", "+", 0x6B},
        KeyCase{"NumpadSubtract", "-", 0x6D}, KeyCase{"NumpadDivide", "/", 0x6F},
        // Without a place (an event a script made): by meaning.
        KeyCase{"", "a", 'A'}, KeyCase{"", "Q", 'Q'}, KeyCase{"", "7", '7'},
        KeyCase{"", "Enter", VK_RETURN}, KeyCase{"", "ArrowUp", VK_UP}, KeyCase{"", "F3", VK_F3},
        KeyCase{"", "?", VK_OEM_2}, KeyCase{"Unidentified", "[", VK_OEM_4},
        // No code: keys the library has no name for, and characters of no key.
        KeyCase{"", "\xC3\xA9", 0}, KeyCase{"", "Dead", 0}, KeyCase{"", "", 0},
        KeyCase{"Lang1", "HangulMode", 0}, KeyCase{"Key", "a", 'A'}, KeyCase{"KeyAB", "", 0}));

struct CharacterCase {
  const char* key;
  bool control;
  std::optional<char32_t> typed;
};

class TypedCharacter : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(TypedCharacter, IsWhatTheKeyTypes) {
  const CharacterCase& c = GetParam();
  EXPECT_EQ(typed_character(c.key, c.control), c.typed)
      << "key " << c.key << (c.control ? " with Ctrl" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedCharacter,
    ::testing::Values(
        CharacterCase{"a", false, U'a'}, CharacterCase{"A", false, U'A'},
        CharacterCase{"!", false, U'!'}, CharacterCase{" ", false, U' '},
        CharacterCase{"\xC3\xA9", false, U'\u00E9'},
        CharacterCase{"\xE2\x82\xAC", false, U'\u20AC'},
        CharacterCase{"\xF0\x9F\x98\x80", false, U'\U0001F600'},
        CharacterCase{"Enter", false, U'\r'}, CharacterCase{"Enter", true, U'\n'},
        CharacterCase{"Backspace", false, char32_t{8}},
        CharacterCase{"Backspace", true, char32_t{127}}, CharacterCase{"Tab", false, U'\t'},
        CharacterCase{"Escape", false, char32_t{27}},
        // Ctrl: letters, @ [ \ ] ^ _ to control codes; space stays; anything else nothing.
        CharacterCase{"c", true, char32_t{3}}, CharacterCase{"C", true, char32_t{3}},
        CharacterCase{"@", true, char32_t{0}}, CharacterCase{"[", true, char32_t{27}},
        CharacterCase{"_", true, char32_t{31}}, CharacterCase{" ", true, U' '},
        CharacterCase{"1", true, std::nullopt}, CharacterCase{"\xC3\xA9", true, std::nullopt},
        // Keys that type nothing.
        CharacterCase{"Dead", false, std::nullopt}, CharacterCase{"Shift", false, std::nullopt},
        CharacterCase{"ArrowLeft", false, std::nullopt},
        CharacterCase{"Delete", false, std::nullopt}, CharacterCase{"F1", false, std::nullopt},
        CharacterCase{"", false, std::nullopt},
        // Not one whole character of UTF-8.
        CharacterCase{"\xC3", false, std::nullopt}, CharacterCase{"\xC3\x28", false, std::nullopt},
        CharacterCase{"ab", false, std::nullopt}));

}  // namespace
}  // namespace vesk::desktop::web
