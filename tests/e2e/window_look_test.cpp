// A library window's title, pointer and focus events on a real X server: what the window
// manager reads, the pointer the server shows over the client area and beside it (read through
// XFixes), and the focus coming and going as the window manager moves it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "e2e/support/helpers.h"
#include "support/programs/run_program.h"
#include "vesk/graphics.h"

namespace vesk::e2e {
namespace {

// The pointer the server shows now: "NAME WIDTHxHEIGHT shown|blank HASH".
std::string shown_pointer() {
  const auto run = test::run_program({built("tests/e2e_x11_peek"), "cursor"}, {}, kPatience);
  std::string line = run.output.substr(0, run.output.find('\n'));
  return line.starts_with("cursor ") ? line.substr(7) : "unreadable: " + run.errors;
}

std::string pointer_name(const std::string& shown) {
  return shown.substr(0, shown.find(' '));
}

class WindowLook : public ::testing::Test {
 protected:
  void SetUp() override {
    VESK_REQUIRE_DISPLAY();
    ASSERT_EQ(scribe_.ask("open 160 100 120 120 0 Look"), "opened 0");
    window_ = wait_for_window(scribe_.pid(), kPatience, "^Look$");
    ASSERT_TRUE(window_);
    ASSERT_TRUE(activate(*window_));
  }

  // Reads events until one of `type` comes; false when none did within kPatience.
  bool event_comes(int type) {
    const std::string wanted = "event " + std::to_string(type);
    for (;;) {
      const std::string got = scribe_.ask("event 8000", true);
      if (got == wanted) return true;
      if (got == "event none" || got == "<no answer>") return false;
    }
  }

  Helper scribe_ = start_scribe();
  std::optional<WindowId> window_;
};

TEST_F(WindowLook, TheNewTitleReachesTheWindowManagerWithoutMovingTheWindow) {
  const auto before = window_geometry(*window_);
  ASSERT_TRUE(before);
  struct Case {
    int encoding;
    std::string title;
    std::string utf8;
  };
  const Case cases[] = {
      {0, "Score 10 \x96 Caf\xe9 \x80", "Score 10 \xe2\x80\x93 Caf\xc3\xa9 \xe2\x82\xac"},
      {1, "\xe2\x98\x85 Level 2", "\xe2\x98\x85 Level 2"},
      {0, "Long " + std::string(400, 'z'), "Long " + std::string(400, 'z')}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8.substr(0, 20));
    ASSERT_EQ(scribe_.ask("encoding " + std::to_string(c.encoding)), "ok");
    ASSERT_EQ(scribe_.ask("title " + c.title), "title ok");
    EXPECT_TRUE(eventually(
        [&] {
          return window_property(*window_, "_NET_WM_NAME").find("\"" + c.utf8 + "\"") !=
                 std::string::npos;
        },
        kPatience))
        << window_property(*window_, "_NET_WM_NAME");
    const auto run =
        test::run_program({"xdotool", "getwindowname", std::to_string(*window_)}, {}, kPatience);
    EXPECT_EQ(run.output, c.utf8 + "\n");
    const auto after = window_geometry(*window_);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->width, before->width);
    EXPECT_EQ(after->x, before->x);
    EXPECT_EQ(after->y, before->y);
  }
}

TEST_F(WindowLook, ThePointerTakesTheShapeAskedForOverTheClientAreaOnly) {
  const auto client = scribe_.point("point Look client");
  const auto caption = scribe_.point("point Look caption");
  ASSERT_TRUE(client && caption);
  const raster::Point inside{client->x + 30, client->y + 30};
  ASSERT_TRUE(xdotool({"mousemove", std::to_string(inside.x), std::to_string(inside.y)}));
  std::string plain;
  ASSERT_TRUE(
      eventually([&] { return !(plain = shown_pointer()).starts_with("unreadable"); }, kPatience))
      << plain;

  // The shapes by the names of the desktop's cursor theme. The server names the pointer it
  // shows by the theme's name, except the frames of an animated one (the theme's busy pointer),
  // which may show unnamed, as a picture other than the plain pointer's.
  struct Case {
    int shape;
    const char* name;
    bool may_be_animated;
  };
  const Case cases[] = {{CURSOR_SHAPE_CROSSHAIR, "crosshair", false},
                        {CURSOR_SHAPE_HAND, "pointer", false},
                        {CURSOR_SHAPE_TEXT, "text", false},
                        {CURSOR_SHAPE_WAIT, "wait", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(scribe_.ask("cursor " + std::to_string(c.shape) + " 1"), "cursor ok");
    std::string shown;
    EXPECT_TRUE(eventually(
        [&] {
          shown = shown_pointer();
          const std::string name = pointer_name(shown);
          return name == c.name || (c.may_be_animated && name == "-" && shown != plain &&
                                    shown.find(" shown ") != std::string::npos);
        },
        kPatience))
        << shown << " (plain: " << plain << ")";
    // (The server reports an animated pointer itself as a blank pixel under its name.)
    if (!c.may_be_animated) EXPECT_NE(shown.find(" shown "), std::string::npos) << shown;
  }
  // Hidden over the client area, and the shape kept for when it shows again.
  ASSERT_EQ(scribe_.ask("cursor 1 0"), "cursor ok");
  std::string shown;
  EXPECT_TRUE(eventually(
      [&] { return (shown = shown_pointer()).find(" blank ") != std::string::npos; }, kPatience))
      << shown;
  // The caption keeps the desktop's own pointer.
  ASSERT_TRUE(xdotool({"mousemove", std::to_string(caption->x), std::to_string(caption->y)}));
  EXPECT_TRUE(eventually(
      [&] { return (shown = shown_pointer()).find(" shown ") != std::string::npos; }, kPatience))
      << shown;
  EXPECT_NE(pointer_name(shown), "crosshair");
  ASSERT_TRUE(xdotool({"mousemove", std::to_string(inside.x), std::to_string(inside.y)}));
  ASSERT_EQ(scribe_.ask("cursor 1 1"), "cursor ok");
  EXPECT_TRUE(
      eventually([&] { return pointer_name(shown = shown_pointer()) == "crosshair"; }, kPatience))
      << shown;
  // The window's own pointer again.
  ASSERT_EQ(scribe_.ask("cursor 0 1"), "cursor ok");
  EXPECT_TRUE(eventually([&] { return (shown = shown_pointer()) == plain; }, kPatience))
      << shown << " is not " << plain;
}

TEST_F(WindowLook, FocusGainedAndLostComeAsEvents) {
  Helper probe = start_probe("Elsewhere", 400, 300);
  const auto other = ready_window(probe, "^Elsewhere$");
  ASSERT_TRUE(other);
  EXPECT_TRUE(event_comes(EVENT_FOCUS_LOST));
  ASSERT_TRUE(activate(*window_));
  EXPECT_TRUE(event_comes(EVENT_FOCUS_GAINED));
  ASSERT_TRUE(activate(*other));
  EXPECT_TRUE(event_comes(EVENT_FOCUS_LOST));
}

}  // namespace
}  // namespace vesk::e2e
