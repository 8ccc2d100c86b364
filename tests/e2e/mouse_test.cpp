// Mouse buttons and motion over the client area become the mouse messages with client
// coordinates; a quick second press becomes the double-click message.
#include <gtest/gtest.h>

#include "e2e/support/helpers.h"
#include "platform/desktop/messages.h"

namespace vesk::e2e {
namespace {

std::string at(int x, int y) {
  return std::to_string(desktop::make_point_param(x, y));
}

class Mouse : public ::testing::Test {
 protected:
  void SetUp() override {
    VESK_REQUIRE_DISPLAY();
    ASSERT_TRUE(ready_window(probe_, "^Mouse$"));
    const auto corner = probe_.point("point client");
    ASSERT_TRUE(corner);
    client_ = *corner;
  }

  // Moves the pointer to a point of the client area.
  void move_to(int x, int y) {
    ASSERT_TRUE(
        xdotool({"mousemove", std::to_string(client_.x + x), std::to_string(client_.y + y)}));
  }

  // The mouse messages that came since the last call, motion only when asked for. A key typed
  // after them marks their end.
  std::vector<std::string> messages(bool with_motion = false) {
    EXPECT_TRUE(xdotool({"key", "F8"}));
    std::vector<std::string> lines;
    EXPECT_TRUE(probe_.next_line_where(
        [](const std::string& l) { return l.starts_with("keydown 119 "); }, &lines));
    std::erase_if(lines, [&](const std::string& l) {
      const bool mouse = l.find("button") != std::string::npos || l.starts_with("mouse");
      return !mouse || (!with_motion && l.starts_with("mousemove "));
    });
    return lines;
  }

  DoubleClickTime double_click_;
  Helper probe_ = start_probe("Mouse", 40, 40, {}, {double_click_.environment()});
  raster::Point client_;
};

using Lines = std::vector<std::string>;

TEST_F(Mouse, EachButtonGivesItsDownAndUpMessagesAtTheClientPoint) {
  move_to(100, 50);
  struct Case {
    const char* button;
    const char* name;
    int flag;  // the button's own flag in wParam while it is down
  };
  for (const Case c :
       {Case{"1", "lbutton", 1}, Case{"3", "rbutton", 2}, Case{"2", "mbutton", 16}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(xdotool({"click", c.button}));
    EXPECT_EQ(messages(),
              (Lines{std::string(c.name) + "down " + std::to_string(c.flag) + " " + at(100, 50),
                     std::string(c.name) + "up 0 " + at(100, 50)}));
  }
}

TEST_F(Mouse, QuickSecondPressIsADoubleClickAndTheThirdStartsAgain) {
  move_to(320, 240);
  ASSERT_TRUE(xdotool({"click", "--repeat", "3", "--delay", "80", "1"}));
  const std::string p = at(320, 240);
  EXPECT_EQ(messages(), (Lines{"lbuttondown 1 " + p, "lbuttonup 0 " + p, "lbuttondblclk 1 " + p,
                               "lbuttonup 0 " + p, "lbuttondown 1 " + p, "lbuttonup 0 " + p}));
  ASSERT_TRUE(xdotool({"click", "--repeat", "2", "--delay", "80", "3"}));
  EXPECT_EQ(messages(), (Lines{"rbuttondown 2 " + p, "rbuttonup 0 " + p, "rbuttondblclk 2 " + p,
                               "rbuttonup 0 " + p}));
}

TEST_F(Mouse, SlowOrDistantSecondPressIsNoDoubleClick) {
  move_to(10, 10);
  // Longer apart than the double-click time.
  ASSERT_TRUE(
      xdotool({"click", "--repeat", "2", "--delay", std::to_string(kDoubleClickMs + 300), "1"}));
  EXPECT_EQ(messages(), (Lines{"lbuttondown 1 " + at(10, 10), "lbuttonup 0 " + at(10, 10),
                               "lbuttondown 1 " + at(10, 10), "lbuttonup 0 " + at(10, 10)}));
  // Quick, but too far from the first (which is itself far from the clicks before).
  move_to(10, 200);
  ASSERT_TRUE(xdotool({"click", "1"}));
  move_to(60, 200);
  ASSERT_TRUE(xdotool({"click", "1"}));
  EXPECT_EQ(messages(), (Lines{"lbuttondown 1 " + at(10, 200), "lbuttonup 0 " + at(10, 200),
                               "lbuttondown 1 " + at(60, 200), "lbuttonup 0 " + at(60, 200)}));
}

TEST_F(Mouse, MotionGivesMouseMoveWithTheButtonsHeld) {
  // Each step waits for its message: moves queued together may be merged into the last one,
  // as the window system is free to do.
  auto expect_next = [&](const std::string& wanted) {
    std::vector<std::string> before;
    EXPECT_TRUE(probe_.next_line_where([&](const std::string& l) { return l == wanted; }, &before))
        << wanted << " never came, only " << ::testing::PrintToString(before);
  };
  move_to(30, 40);
  expect_next("mousemove 0 " + at(30, 40));
  move_to(639, 479);  // the client area's last pixel
  expect_next("mousemove 0 " + at(639, 479));
  ASSERT_TRUE(xdotool({"mousedown", "1"}));
  expect_next("lbuttondown 1 " + at(639, 479));
  move_to(200, 100);
  expect_next("mousemove 1 " + at(200, 100));
  ASSERT_TRUE(xdotool({"mouseup", "1"}));
  expect_next("lbuttonup 0 " + at(200, 100));
}

// A window that appears under the pointer gets the move that brings the pointer into its client
// area, like any other.
TEST(MouseOnANewWindow, FirstMoveIntoTheClientAreaIsReported) {
  VESK_REQUIRE_DISPLAY();
  ASSERT_TRUE(xdotool({"mousemove", "400", "60"}));  // where the header bar will be
  Helper probe = start_probe("Appearing", 40, 40);
  ASSERT_TRUE(ready_window(probe, "^Appearing$", false));
  const auto client = probe.point("point client");
  ASSERT_TRUE(client);
  ASSERT_TRUE(
      xdotool({"mousemove", std::to_string(client->x + 30), std::to_string(client->y + 40)}));
  std::vector<std::string> before;
  EXPECT_TRUE(probe.next_line_where(
      [](const std::string& l) { return l == "mousemove 0 " + at(30, 40); }, &before))
      << "only " << ::testing::PrintToString(before);
}

}  // namespace
}  // namespace vesk::e2e
