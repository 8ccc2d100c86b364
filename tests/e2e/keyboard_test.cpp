// Keys typed into a window become WM_KEYDOWN with the virtual-key code, and WM_CHAR with the
// Windows-1252 character for keys that type one.
#include <gtest/gtest.h>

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
    return key_messages(std::move(lines), with_key_up);
  }

  // Of the probe's lines, the key and character messages; WM_KEYUP only when asked for.
  static std::vector<std::string> key_messages(std::vector<std::string> lines, bool with_key_up) {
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
  bool spare_key = false;             // no key of the server's keyboard types it
};

bool matches(const std::string& line, const std::string& pattern) {
  if (pattern.ends_with(" *")) return line.starts_with(pattern.substr(0, pattern.size() - 1));
  return line == pattern;
}

// lParam: repeat count 1, and no scan code. Num Lock is off on the test server, so the keypad
// gives cursor keys.
const std::vector<KeyCase> kKeyCases = {
    {"a", {"keydown 65 1", "char 97 1"}},
    {"shift+a", {"keydown 16 1", "keydown 65 1", "char 65 1"}},
    {"1", {"keydown 49 1", "char 49 1"}},
    {"shift+1", {"keydown 16 1", "keydown 49 1", "char 33 1"}},
    {"ctrl+c", {"keydown 17 1", "keydown 67 1", "char 3 1"}},
    {"space", {"keydown 32 1", "char 32 1"}},
    {"Return", {"keydown 13 1", "char 13 1"}},
    {"BackSpace", {"keydown 8 1", "char 8 1"}},
    {"Tab", {"keydown 9 1", "char 9 1"}},
    {"Escape", {"keydown 27 1", "char 27 1"}},
    {"Home", {"keydown 36 1"}},
    {"Left", {"keydown 37 1"}},
    {"Delete", {"keydown 46 1"}},
    {"KP_Home", {"keydown 36 1"}},
    {"KP_Left", {"keydown 37 1"}},
    {"KP_Begin", {"keydown 12 1"}},
    {"F1", {"keydown 112 1"}},
    {"F9", {"keydown 120 1"}},
    {"F12", {"keydown 123 1"}},
    // Characters of no key on the server's keyboard: xdotool maps a spare key code for them.
    {"eacute", {"char 233 *"}, true},
    {"EuroSign", {"char 128 *"}, true},
    {"Cyrillic_a", {}},  // not in the code page: nothing queued
};

TEST_F(Keyboard, KeysGiveTheirCodesAndCharacters) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.keys);
    auto lines = messages_of({c.keys});
    // xdotool maps a spare key for the moment of the press and takes it back at once; on a
    // loaded machine the toolkit can read the keyboard map after that and the press types
    // nothing. That is the test's typing at fault, so the press is repeated until one arrives.
    for (int press = 1; c.spare_key && lines.empty() && press < 4; ++press)
      lines = messages_of({c.keys});
    ASSERT_EQ(lines.size(), c.expected.size()) << ::testing::PrintToString(lines);
    for (std::size_t i = 0; i < lines.size(); ++i)
      EXPECT_TRUE(matches(lines[i], c.expected[i])) << lines[i] << " vs " << c.expected[i];
  }
}

TEST_F(Keyboard, ReleaseGivesKeyUpWithTheTransitionBits) {
  // Bits 30 and 31: the key was down and goes up.
  EXPECT_EQ(messages_of({"a"}, true),
            (std::vector<std::string>{"keydown 65 1", "char 97 1", "keyup 65 3221225473"}));
}

TEST_F(Keyboard, HeldKeyRepeatsWithThePreviousStateBitSet) {
  ASSERT_TRUE(xdotool({"keydown", "b"}));
  // Held until the server's auto-repeat has pressed it again, however long that takes here.
  std::vector<std::string> held;
  const auto repeat = probe_.next_line_where(
      [](const std::string& l) { return l.starts_with("keydown 66 1073741825"); }, &held);
  ASSERT_TRUE(xdotool({"keyup", "b"}));
  ASSERT_TRUE(repeat) << "the held key never repeated: " << ::testing::PrintToString(held);
  held.push_back(*repeat);
  std::vector<std::string> lines = key_messages(std::move(held), true);
  const auto after = messages_of({}, true);
  lines.insert(lines.end(), after.begin(), after.end());
  ASSERT_GE(lines.size(), 5u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0], "keydown 66 1");
  EXPECT_EQ(lines[1], "char 98 1");
  EXPECT_EQ(lines[2], "keydown 66 1073741825") << "a repeat has bit 30 set";
  EXPECT_EQ(lines[3], "char 98 1");
  EXPECT_EQ(lines.back(), "keyup 66 3221225473");
}

}  // namespace
}  // namespace vesk::e2e
