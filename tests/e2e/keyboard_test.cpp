// Keys typed into a window become WM_KEYDOWN with the virtual-key code and the scan code, and
// WM_CHAR with the Windows-1252 character for keys that type one.
#include <gtest/gtest.h>

#include <thread>

#include "e2e/support/helpers.h"

namespace vesk::e2e {
namespace {

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    VESK_REQUIRE_DISPLAY();
    ASSERT_TRUE(ready_window(probe_, "^Keys$"));
  }

  // The key and character messages that typing `keys` (xdotool's names) gives, up to the
  // marker key typed after them; WM_KEYUP only when asked for.
  std::vector<std::string> messages_of(const std::vector<std::string>& keys,
                                       bool with_key_up = false) {
    std::vector<std::string> args = {"key"};
    args.insert(args.end(), keys.begin(), keys.end());
    args.push_back("F8");
    EXPECT_TRUE(xdotool(args));
    std::vector<std::string> lines;
    const auto marker = probe_.next_line_where(
        [](const std::string& l) { return l.starts_with("keydown 119 "); }, &lines);
    EXPECT_TRUE(marker) << "the marker key never arrived";
    std::erase_if(lines, [&](const std::string& l) {
      return !(l.starts_with("keydown ") || l.starts_with("char ") ||
               (with_key_up && l.starts_with("keyup ")));
    });
    return lines;
  }

  Helper probe_ = start_probe("Keys", 40, 40);
};

struct KeyCase {
  const char* keys;                   // for xdotool
  std::vector<std::string> expected;  // "<message> <wParam> <lParam>", lParam "*" for any
};

bool matches(const std::string& line, const std::string& pattern) {
  if (pattern.ends_with(" *")) return line.starts_with(pattern.substr(0, pattern.size() - 1));
  return line == pattern;
}

// lParam: repeat count 1, the scan code in bits 16 to 23, bit 24 for the keys with the 0xE0
// prefix. Num Lock is off on the test server, so the keypad gives cursor keys.
const std::vector<KeyCase> kKeyCases = {
    {"a", {"keydown 65 1966081", "char 97 1966081"}},
    {"shift+a", {"keydown 16 2752513", "keydown 65 1966081", "char 65 1966081"}},
    {"1", {"keydown 49 131073", "char 49 131073"}},
    {"shift+1", {"keydown 16 2752513", "keydown 49 131073", "char 33 131073"}},
    {"ctrl+c", {"keydown 17 1900545", "keydown 67 3014657", "char 3 3014657"}},
    {"space", {"keydown 32 3735553", "char 32 3735553"}},
    {"Return", {"keydown 13 1835009", "char 13 1835009"}},
    {"BackSpace", {"keydown 8 917505", "char 8 917505"}},
    {"Tab", {"keydown 9 983041", "char 9 983041"}},
    {"Escape", {"keydown 27 65537", "char 27 65537"}},
    {"Home", {"keydown 36 21430273"}},
    {"Left", {"keydown 37 21692417"}},
    {"Delete", {"keydown 46 22216705"}},
    {"KP_Home", {"keydown 36 4653057"}},
    {"KP_Left", {"keydown 37 4915201"}},
    {"KP_Begin", {"keydown 12 4980737"}},
    {"F1", {"keydown 112 3866625"}},
    {"F9", {"keydown 120 4390913"}},
    {"F12", {"keydown 123 5767169"}},
    // Characters of no key on the server's keyboard: xdotool maps a spare key code for them.
    {"eacute", {"char 233 *"}},
    {"EuroSign", {"char 128 *"}},
    {"Cyrillic_a", {}},  // not in the code page: nothing queued
};

TEST_F(Keyboard, KeysGiveTheirCodesAndCharacters) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.keys);
    const auto lines = messages_of({c.keys});
    ASSERT_EQ(lines.size(), c.expected.size()) << ::testing::PrintToString(lines);
    for (std::size_t i = 0; i < lines.size(); ++i)
      EXPECT_TRUE(matches(lines[i], c.expected[i])) << lines[i] << " vs " << c.expected[i];
  }
}

TEST_F(Keyboard, ReleaseGivesKeyUpWithTheTransitionBits) {
  // Bits 30 and 31: the key was down and goes up.
  EXPECT_EQ(
      messages_of({"a"}, true),
      (std::vector<std::string>{"keydown 65 1966081", "char 97 1966081", "keyup 65 3223191553"}));
}

TEST_F(Keyboard, HeldKeyRepeatsWithThePreviousStateBitSet) {
  ASSERT_TRUE(xdotool({"keydown", "b"}));
  // Longer than the server's auto-repeat delay.
  std::this_thread::sleep_for(1200ms);
  ASSERT_TRUE(xdotool({"keyup", "b"}));
  const auto lines = messages_of({}, true);
  ASSERT_GE(lines.size(), 5u) << ::testing::PrintToString(lines);
  // B is evdev 48 (0x30).
  EXPECT_EQ(lines[0], "keydown 66 3145729");
  EXPECT_EQ(lines[1], "char 98 3145729");
  EXPECT_EQ(lines[2], "keydown 66 1076887553") << "a repeat has bit 30 set";
  EXPECT_EQ(lines[3], "char 98 1076887553");
  EXPECT_EQ(lines.back(), "keyup 66 3224371201");
}

}  // namespace
}  // namespace vesk::e2e
