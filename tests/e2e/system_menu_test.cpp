// The system menu: opened by the menu button, F10, Shift+F10 and the Menu key, it shows the
// window system's entries and then the window's own, and each entry sends its command.
#include <gtest/gtest.h>

#include "e2e/support/helpers.h"
#include "platform/desktop/messages.h"

namespace vesk::e2e {
namespace {

using desktop::SC_CLOSE;
using desktop::SC_MINIMIZE;

constexpr const char* kEntries =
    "Minimize|Close|-|Save image as...|Print 2\" wide...|Print 4.5\" wide...|Print 7\" "
    "wide...|-";

class SystemMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    VESK_REQUIRE_DISPLAY();
    window_ = ready_window(probe_, "^Probe$");
    ASSERT_TRUE(window_);
  }

  // The entries of the menu once it is shown; "none" if it never is.
  std::string wait_for_menu() {
    std::string answer = "menu none";
    eventually(
        [&] {
          answer = probe_.ask("menu", true);
          return answer != "menu none";
        },
        kPatience);
    return answer.substr(5);
  }

  bool wait_until_closed() {
    return eventually([&] { return probe_.ask("menu", true) == "menu none"; }, kPatience);
  }

  bool becomes_minimized() {
    return eventually(
        [&] {
          return window_property(*window_, "_NET_WM_STATE").find("_NET_WM_STATE_HIDDEN") !=
                 std::string::npos;
        },
        kPatience);
  }

  // The next command message.
  std::string next_command() {
    return probe_.next_line_where([](const std::string& l) { return l.starts_with("syscommand "); })
        .value_or("no command");
  }

  Helper probe_ = start_probe("Probe", 80, 60);
  std::optional<WindowId> window_;
};

TEST_F(SystemMenu, MenuButtonShowsTheEntriesInOrder) {
  const auto button = probe_.point("point menu");
  ASSERT_TRUE(button) << "no menu button in the header bar";
  ASSERT_TRUE(click_at(*button));
  EXPECT_EQ(wait_for_menu(), kEntries);
  ASSERT_TRUE(xdotool({"key", "Escape"}));
  EXPECT_TRUE(wait_until_closed());
}

TEST_F(SystemMenu, RightClickOnTheCaptionShowsTheSameMenu) {
  const auto caption = probe_.point("point caption");
  ASSERT_TRUE(caption);
  ASSERT_TRUE(click_at(*caption, "3"));
  EXPECT_EQ(wait_for_menu(), kEntries);
  ASSERT_TRUE(xdotool({"key", "Escape"}));
  EXPECT_TRUE(wait_until_closed());
}

TEST_F(SystemMenu, KeysOpenTheSameMenuInsteadOfReachingTheWindow) {
  for (const char* key : {"F10", "shift+F10", "Menu"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(xdotool({"key", key}));
    EXPECT_EQ(wait_for_menu(), kEntries);
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    EXPECT_TRUE(wait_until_closed());
  }
  // A key after them shows that nothing of theirs reached the window before it.
  ASSERT_TRUE(xdotool({"key", "F9"}));
  std::vector<std::string> before;
  const auto f9 = probe_.next_line_where(
      [](const std::string& l) { return l.starts_with("keydown 120 "); }, &before);
  ASSERT_TRUE(f9) << "F9 did not reach the window";
  for (const auto& line : before) {
    EXPECT_FALSE(line.starts_with("keydown 121 ")) << "F10 reached the window: " << line;
    EXPECT_FALSE(line.starts_with("keydown 93 ")) << "the Menu key reached the window: " << line;
  }
}

// Walking the menu from the keyboard: it opens on its first entry, the arrows skip the
// separators, and Enter sends the entry's command.
TEST_F(SystemMenu, EachEntrySendsItsCommand) {
  struct Case {
    int downs;
    unsigned command;
  };
  for (const Case c : {Case{1, SC_CLOSE}, Case{2, 4}, Case{3, 1}, Case{4, 2}, Case{5, 3}}) {
    SCOPED_TRACE(c.downs);
    ASSERT_TRUE(xdotool({"key", "F10"}));
    ASSERT_EQ(wait_for_menu(), kEntries);
    std::vector<std::string> keys(static_cast<std::size_t>(c.downs), "Down");
    keys.insert(keys.begin(), "key");
    keys.push_back("Return");
    ASSERT_TRUE(xdotool(keys));
    EXPECT_EQ(next_command(), "syscommand " + std::to_string(c.command) + " 0");
    // The default processing of Close asks the window to close.
    if (c.command == SC_CLOSE) EXPECT_EQ(probe_.next_line(), "close 0 0");
    ASSERT_TRUE(wait_until_closed());
  }
}

TEST_F(SystemMenu, MinimizeEntryIconifiesTheWindow) {
  const auto button = probe_.point("point menu");
  ASSERT_TRUE(button);
  ASSERT_TRUE(click_at(*button));
  ASSERT_EQ(wait_for_menu(), kEntries);
  ASSERT_TRUE(xdotool({"key", "Down", "Return"}));
  EXPECT_EQ(next_command(), "syscommand " + std::to_string(SC_MINIMIZE) + " 0");
  EXPECT_TRUE(becomes_minimized()) << "the window was not minimized";
}

// The header bar's own minimize button, next to the close button.
TEST_F(SystemMenu, MinimizeButtonIconifiesTheWindow) {
  const auto button = probe_.point("point minimize");
  ASSERT_TRUE(button) << "no minimize button in the header bar";
  ASSERT_TRUE(click_at(*button));
  EXPECT_TRUE(becomes_minimized()) << "the window was not minimized";
}

}  // namespace
}  // namespace vesk::e2e
