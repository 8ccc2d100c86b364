// Key codes of key events and key_is_down: a code below 256 is the character its key types, so
// no character a program writes ('s', '!', 0xE9) names another key; every other key lies above.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/events/key_codes.h"
#include "platform/desktop/messages.h"
#include "support/graphics/input_messages.h"
#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

using namespace desktop;

struct Named {
  const char* name;
  int code;
  int typed;  // the character its key types and its code is, or 0 for a key that types none
};

#define KEY(name, typed) \
  Named {                \
#name, name, typed   \
  }
const std::vector<Named> kNamedKeys = {
    KEY(KEYCODE_BACKSPACE, 8),
    KEY(KEYCODE_TAB, 9),
    KEY(KEYCODE_ENTER, 13),
    KEY(KEYCODE_ESCAPE, 27),
    KEY(KEYCODE_SPACE, ' '),
    KEY(KEYCODE_CLEAR, 0),
    KEY(KEYCODE_SHIFT, 0),
    KEY(KEYCODE_CONTROL, 0),
    KEY(KEYCODE_ALT, 0),
    KEY(KEYCODE_PAUSE, 0),
    KEY(KEYCODE_CAPS_LOCK, 0),
    KEY(KEYCODE_PAGE_UP, 0),
    KEY(KEYCODE_PAGE_DOWN, 0),
    KEY(KEYCODE_END, 0),
    KEY(KEYCODE_HOME, 0),
    KEY(KEYCODE_LEFT, 0),
    KEY(KEYCODE_UP, 0),
    KEY(KEYCODE_RIGHT, 0),
    KEY(KEYCODE_DOWN, 0),
    KEY(KEYCODE_PRINT_SCREEN, 0),
    KEY(KEYCODE_INSERT, 0),
    KEY(KEYCODE_DELETE, 0),
    KEY(KEYCODE_HELP, 0),
    KEY(KEYCODE_LEFT_LOGO, 0),
    KEY(KEYCODE_RIGHT_LOGO, 0),
    KEY(KEYCODE_MENU, 0),
    KEY(KEYCODE_KEYPAD_0, 0),
    KEY(KEYCODE_KEYPAD_1, 0),
    KEY(KEYCODE_KEYPAD_2, 0),
    KEY(KEYCODE_KEYPAD_3, 0),
    KEY(KEYCODE_KEYPAD_4, 0),
    KEY(KEYCODE_KEYPAD_5, 0),
    KEY(KEYCODE_KEYPAD_6, 0),
    KEY(KEYCODE_KEYPAD_7, 0),
    KEY(KEYCODE_KEYPAD_8, 0),
    KEY(KEYCODE_KEYPAD_9, 0),
    KEY(KEYCODE_KEYPAD_MULTIPLY, 0),
    KEY(KEYCODE_KEYPAD_ADD, 0),
    KEY(KEYCODE_KEYPAD_SEPARATOR, 0),
    KEY(KEYCODE_KEYPAD_SUBTRACT, 0),
    KEY(KEYCODE_KEYPAD_DECIMAL, 0),
    KEY(KEYCODE_KEYPAD_DIVIDE, 0),
    KEY(KEYCODE_F1, 0),
    KEY(KEYCODE_F2, 0),
    KEY(KEYCODE_F3, 0),
    KEY(KEYCODE_F4, 0),
    KEY(KEYCODE_F5, 0),
    KEY(KEYCODE_F6, 0),
    KEY(KEYCODE_F7, 0),
    KEY(KEYCODE_F8, 0),
    KEY(KEYCODE_F9, 0),
    KEY(KEYCODE_F10, 0),
    KEY(KEYCODE_F11, 0),
    KEY(KEYCODE_F12, 0),
    KEY(KEYCODE_F13, 0),
    KEY(KEYCODE_F14, 0),
    KEY(KEYCODE_F15, 0),
    KEY(KEYCODE_F16, 0),
    KEY(KEYCODE_F17, 0),
    KEY(KEYCODE_F18, 0),
    KEY(KEYCODE_F19, 0),
    KEY(KEYCODE_F20, 0),
    KEY(KEYCODE_F21, 0),
    KEY(KEYCODE_F22, 0),
    KEY(KEYCODE_F23, 0),
    KEY(KEYCODE_F24, 0),
    KEY(KEYCODE_NUM_LOCK, 0),
    KEY(KEYCODE_SCROLL_LOCK, 0),
    KEY(KEYCODE_NON_US_BACKSLASH, 0),
};
#undef KEY

// The characters that name keys: letters (capitals as events carry them), main-row digits,
// Space and the punctuation of a US keyboard.
bool names_a_key(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string(" ;=,-./`[\\]'").find(static_cast<char>(c)) != std::string::npos;
}

TEST(KeyCodes, EveryNameIsItsKeysCharacterOrLiesAbovePrintableAndAllDiffer) {
  std::set<int> seen;
  for (const Named& key : kNamedKeys) {
    SCOPED_TRACE(key.name);
    EXPECT_TRUE(seen.insert(key.code).second) << "two names share the code " << key.code;
    if (key.typed != 0) {
      EXPECT_EQ(key.code, key.typed) << "a key that types a character is that character";
    } else {
      // Neither ASCII nor Windows-1252, printable or not: no byte read_key gives is this key.
      EXPECT_GE(key.code, 256);
      EXPECT_LT(key.code, 512);
    }
    // Each name is the code of a key, and the key it names is the one that gives it.
    const std::optional<unsigned> vk = virtual_key_of(key.code);
    ASSERT_TRUE(vk);
    EXPECT_EQ(key_code_of(*vk), key.code);
  }
  EXPECT_EQ(KEYCODE_F4, kKeyCodeBlock + static_cast<int>(VK_F4));
  EXPECT_NE(KEYCODE_F4, 's');
}

TEST(KeyCodes, TheTableNamesEveryKeyCodeTheHeaderDeclares) {
  std::ifstream header(VESK_SOURCE_DIR "/include/vesk/graphics.h");
  ASSERT_TRUE(header);
  std::stringstream text;
  text << header.rdbuf();
  const std::string source = text.str();
  std::set<std::string> declared;
  const std::regex name(R"(\b(KEYCODE_[A-Z0-9_]+)\s*[,=\n])");
  for (auto it = std::sregex_iterator(source.begin(), source.end(), name);
       it != std::sregex_iterator(); ++it)
    declared.insert((*it)[1]);
  std::set<std::string> tabled;
  for (const Named& key : kNamedKeys) tabled.insert(key.name);
  EXPECT_GT(declared.size(), 60u);
  EXPECT_EQ(declared, tabled);
}

TEST(KeyCodes, EveryVirtualKeyHasOneCodeThatNamesItBack) {
  std::set<int> seen;
  for (unsigned vk = 1; vk < 256; ++vk) {
    SCOPED_TRACE(vk);
    const int code = key_code_of(vk);
    EXPECT_TRUE(seen.insert(code).second) << "two keys share the code " << code;
    EXPECT_FALSE(code >= 128 && code < 256) << "a Windows-1252 character names a key";
    if (code < 256)
      EXPECT_TRUE(names_a_key(code) || code == 8 || code == 9 || code == 13 || code == 27);
    EXPECT_EQ(virtual_key_of(code), vk);
  }
}

TEST(KeyCodes, LowerCaseLettersNameTheLettersAndOtherValuesNoKey) {
  for (int c = 'a'; c <= 'z'; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(virtual_key_of(c), static_cast<unsigned>(c - 'a' + 'A'));
  }
  for (const int value :
       std::initializer_list<int>{0, '!', '"', '+', '<', 'A' - 1, 127, 0xE9, 0xFF, 256, 0x100 + 'S',
                                  0x100 + ' ', 0x100 + static_cast<int>(VK_OEM_1), 512, -1})
    EXPECT_FALSE(virtual_key_of(value)) << value;
}

// ---- Through a window ------------------------------------------------------------------------

class KeyCodesTest : public LibraryTest {
 protected:
  void SetUp() override { ASSERT_GE(open_graph_window(32, 24, "keys", 0, 0, false, false), 0); }

  // The key code of the event a key message makes.
  static int key_of_event(unsigned message, unsigned vk) {
    send_input(message, vk, 1);
    VeskEvent event;
    if (!read_event(&event, 0)) return -1;
    return event.key;
  }
};

TEST_F(KeyCodesTest, F4GivesKeycodeF4AndLeavesTheSKeyUp) {
  EXPECT_EQ(key_of_event(WM_KEYDOWN, VK_F4), KEYCODE_F4);
  EXPECT_TRUE(key_is_down(KEYCODE_F4));
  EXPECT_FALSE(key_is_down('s'));
  EXPECT_FALSE(key_is_down('S'));
  // The byte queue keeps its own two-byte scheme for the same press.
  EXPECT_EQ(read_key(), 0);
  EXPECT_EQ(read_key(), SPECIAL_KEY_F4);
  EXPECT_EQ(key_of_event(WM_KEYUP, VK_F4), KEYCODE_F4);
  EXPECT_FALSE(key_is_down(KEYCODE_F4));
  EXPECT_EQ(get_last_error(), 0);
}

TEST_F(KeyCodesTest, TheSKeyIsDownAsSAndAsCapitalSAndItsEventsCarryTheCapital) {
  EXPECT_EQ(key_of_event(WM_KEYDOWN, 'S'), 'S');
  EXPECT_TRUE(key_is_down('s'));
  EXPECT_TRUE(key_is_down('S'));
  EXPECT_FALSE(key_is_down(KEYCODE_F4));
  EXPECT_EQ(key_of_event(WM_KEYUP, 'S'), 'S');
  EXPECT_FALSE(key_is_down('s'));
  EXPECT_FALSE(key_is_down('S'));
  EXPECT_EQ(get_last_error(), 0);
}

TEST_F(KeyCodesTest, EachKeyHeldIsDownUnderItsOwnCodeOnlyAndNoOtherCharacterNamesIt) {
  for (unsigned vk = 1; vk < 256; ++vk) {
    SCOPED_TRACE(vk);
    const int code = key_of_event(WM_KEYDOWN, vk);
    ASSERT_EQ(code, key_code_of(vk));
    EXPECT_TRUE(key_is_down(code));
    // Every character a program could write: down only for this key's own character (and the
    // lower-case form of its letter); the others name other keys or none.
    for (int c = 32; c < 256; ++c) {
      const bool own = c == code || (c >= 'a' && c <= 'z' && c - 'a' + 'A' == code);
      if (key_is_down(c) != own)
        ADD_FAILURE() << "key_is_down(" << c << ") while " << code << " is held";
    }
    EXPECT_EQ(key_of_event(WM_KEYUP, vk), code);
    EXPECT_FALSE(key_is_down(code));
    // Characters that name no key were refused; read the code so the next key starts clean.
    get_last_error();
  }
}

TEST_F(KeyCodesTest, ACharacterThatNamesNoKeyIsRefused) {
  for (const int key : std::initializer_list<int>{'!', '+', 0xE9, 0x100 + 'S'}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(key_is_down(key));
    EXPECT_EQ(get_last_error(), ERROR_BAD_ARGUMENT);
    EXPECT_EQ(std::string(get_error_text()),
              "key_is_down: key " + std::to_string(key) + " is no key code");
  }
}

}  // namespace
}  // namespace vesk::test
