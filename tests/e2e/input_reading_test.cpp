// What the user types and clicks in a library window reaches the program through read_key,
// read_click, get_mouse_position and the click handlers.
#include <gtest/gtest.h>

#include <sstream>

#include "e2e/support/helpers.h"

namespace vesk::e2e {
namespace {

Helper start_reader(const std::string& title, bool close_exits = false,
                    const std::vector<std::string>& env_changes = {}) {
  return Helper({built("tests/e2e_reader"), title, "40", "40", close_exits ? "1" : "0"}, {},
                env_changes);
}

class InputReading : public ::testing::Test {
 protected:
  void SetUp() override {
    VESK_REQUIRE_DISPLAY();
    window_ = ready_window(reader_, "^Reading$");
    ASSERT_TRUE(window_);
    const auto corner = reader_.point("point client");
    ASSERT_TRUE(corner);
    client_ = *corner;
  }

  // Reads `n` bytes with read_key.
  std::vector<int> keys(int n) {
    std::istringstream in(reader_.ask("keys " + std::to_string(n), true));
    std::string word;
    in >> word;
    std::vector<int> bytes;
    for (int b; in >> b;) bytes.push_back(b);
    return bytes;
  }

  // The oldest position of the kind, asked for until one comes.
  std::string click(int kind) {
    std::string answer;
    eventually(
        [&] {
          answer = reader_.ask("click " + std::to_string(kind), true);
          return answer != "click none";
        },
        kPatience, 20ms);
    return answer;
  }

  raster::Point at(int x, int y) const { return {client_.x + x, client_.y + y}; }
  bool move_to(int x, int y) {
    return xdotool({"mousemove", std::to_string(client_.x + x), std::to_string(client_.y + y)});
  }

  DoubleClickTime double_click_;
  Helper reader_ = start_reader("Reading", false, {double_click_.environment()});
  std::optional<WindowId> window_;
  raster::Point client_;
};

TEST_F(InputReading, TypedTextAndSpecialKeysArriveInOrder) {
  ASSERT_TRUE(xdotool({"type", "--delay", "30", "Hi!"}));
  ASSERT_TRUE(xdotool({"key", "Home", "Left", "Up", "Right", "Down", "F9"}));
  // F10 opens the window's menu and queues nothing; Escape then goes to the menu.
  ASSERT_TRUE(xdotool({"key", "F10"}));
  ASSERT_TRUE(eventually([&] { return reader_.ask("menu", true) != "menu none"; }, kPatience));
  ASSERT_TRUE(xdotool({"key", "Escape"}));
  ASSERT_TRUE(eventually([&] { return reader_.ask("menu", true) == "menu none"; }, kPatience));
  // The keypad with Num Lock off.
  ASSERT_TRUE(xdotool({"key", "KP_Home", "KP_Left", "KP_Begin", "KP_Delete"}));
  const std::vector<int> expected = {'H', 'i', '!', 0, 71, 0, 75, 0, 72, 0, 77, 0,
                                     80,  0,   67,  0, 71, 0, 75, 0, 76, 0, 83};
  EXPECT_EQ(keys(static_cast<int>(expected.size())), expected);
  EXPECT_EQ(reader_.ask("waiting", true), "waiting 0") << "more was queued than typed";

  // An accented character, then a marker. The display's keyboard map has no key for it, so
  // xdotool maps one for the moment of the press and takes it back at once; on a loaded machine
  // the toolkit can fetch the map after it was taken back and see a key with no symbol. That is
  // the test's own typing at fault, so the press is repeated until one arrives.
  bool arrived = false;
  for (int attempt = 0; attempt < 4 && !arrived; ++attempt) {
    ASSERT_TRUE(xdotool({"key", "eacute"}));
    arrived = eventually([&] { return reader_.ask("waiting", true) == "waiting 1"; },
                         std::chrono::seconds(5));
  }
  ASSERT_TRUE(arrived) << "no accented character arrived in four presses";
  ASSERT_TRUE(xdotool({"key", "z"}));
  EXPECT_EQ(keys(2), (std::vector<int>{0xE9, 'z'}));
  EXPECT_EQ(reader_.ask("waiting", true), "waiting 0") << "more was queued than typed";
}

TEST_F(InputReading, ReadKeyWaitsForAKeyTypedLater) {
  ASSERT_TRUE(reader_.process().send("keys 2"));
  ASSERT_TRUE(xdotool({"key", "End"}));
  EXPECT_EQ(reader_.next_line(), "keys 0 79");
}

TEST_F(InputReading, EachButtonsPressAndReleaseArriveAtTheClientPoint) {
  struct Case {
    const char* button;
    int down, up;
  };
  int x = 100;
  for (const Case c : {Case{"1", 1, 2}, Case{"3", 4, 5}, Case{"2", 7, 8}}) {
    SCOPED_TRACE(c.button);
    x += 17;
    ASSERT_TRUE(click_at(at(x, 50), c.button));
    const std::string where = std::to_string(x) + " 50";
    EXPECT_EQ(click(c.down), "click " + where);
    EXPECT_EQ(click(c.up), "click " + where);
    EXPECT_EQ(reader_.ask("mouse", true), "mouse " + where);
  }
}

TEST_F(InputReading, AQuickSecondPressIsReadAsADoubleClick) {
  ASSERT_TRUE(move_to(320, 240));
  ASSERT_EQ(reader_.ask("keep 1 1"), "ok");
  ASSERT_TRUE(xdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
  EXPECT_EQ(click(3), "click 320 240");
  // Only the first press is a plain press.
  EXPECT_EQ(click(1), "click 320 240");
  EXPECT_EQ(reader_.ask("click 1", true), "click none");
}

TEST_F(InputReading, MouseMovementIsReadAsMoves) {
  for (const auto [x, y] : {std::pair{30, 40}, std::pair{639, 479}, std::pair{0, 0}}) {
    SCOPED_TRACE(x);
    ASSERT_TRUE(move_to(x, y));
    const std::string where = std::to_string(x) + " " + std::to_string(y);
    // Moves may be merged on the way: wait for the one that ends there.
    EXPECT_TRUE(eventually([&] { return reader_.ask("click 0", true) == "click " + where; },
                           kPatience, 20ms));
    EXPECT_EQ(reader_.ask("mouse", true), "mouse " + where);
  }
}

TEST_F(InputReading, AHandlerSeesItsOwnPositionAlreadyQueued) {
  ASSERT_EQ(reader_.ask("handler 1"), "ok");
  ASSERT_TRUE(click_at(at(200, 100)));
  EXPECT_EQ(reader_.next_line_where([](const std::string& l) { return l.starts_with("handled "); }),
            "handled 1 200 100 queued 200 100 mouse 200 100");
  EXPECT_EQ(click(1), "click 200 100");
}

// The program waits in read_key when the user closes a window opened with close_exits.
TEST(InputReadingClose, TheCloseButtonEndsAProgramWaitingForAKey) {
  VESK_REQUIRE_DISPLAY();
  Helper reader = start_reader("Waiting", true);
  ASSERT_TRUE(ready_window(reader, "^Waiting$", false));
  const auto button = reader.point("point close");
  ASSERT_TRUE(button);
  ASSERT_TRUE(reader.process().send("keys 1"));
  ASSERT_TRUE(click_at(*button));
  EXPECT_EQ(reader.process().wait_exit(kPatience), 0);
}

}  // namespace
}  // namespace vesk::e2e
