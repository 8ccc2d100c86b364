// Titles on the real desktop: Windows-1252 shown as such, cut short in the caption rather than
// widening or moving the window, which lands where it was put; and the error box's text on
// standard error as well as on screen.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "e2e/support/helpers.h"

namespace vesk::e2e {
namespace {

class Titles : public ::testing::Test {
 protected:
  void SetUp() override { VESK_REQUIRE_DISPLAY(); }

  // Opens a window through the scribe and returns its X window.
  std::optional<WindowId> open(int width, int height, int left, int top, const std::string& title,
                               const std::string& name_pattern) {
    EXPECT_EQ(scribe_.ask("open " + std::to_string(width) + " " + std::to_string(height) + " " +
                          std::to_string(left) + " " + std::to_string(top) + " 0 " + title),
              "opened " + std::to_string(opened_++));
    return wait_for_window(scribe_.pid(), kPatience, name_pattern, shown_);
  }

  Helper scribe_ = start_scribe();
  int opened_ = 0;
  std::vector<WindowId> shown_;
};

TEST_F(Titles, Windows1252TitlesReachTheWindowManagerAsUtf8) {
  // "Café – 5 €" in Windows-1252: é is 0xE9, the dash 0x96, the euro sign 0x80.
  // Found by process, not name: the legacy WM_NAME cannot hold the dash and the euro sign.
  const auto window = open(200, 100, 50, 50, "Caf\xe9 \x96 5 \x80", "");
  ASSERT_TRUE(window);
  EXPECT_NE(
      window_property(*window, "_NET_WM_NAME").find("\"Caf\xc3\xa9 \xe2\x80\x93 5 \xe2\x82\xac\""),
      std::string::npos)
      << window_property(*window, "_NET_WM_NAME");
}

TEST_F(Titles, ALongTitleNeitherWidensNorMovesTheWindow) {
  struct Case {
    int width, height, left, top;
    std::string title;
  };
  const Case cases[] = {{200, 100, 60, 70, "Small"},
                        {200, 100, 300, 80, "Long " + std::string(300, 'x')},
                        {400, 120, 100, 400, "Longer " + std::string(5000, 'y')}};
  for (const Case& c : cases) {
    const auto window = open(c.width, c.height, c.left, c.top, c.title, "^" + c.title.substr(0, 4));
    ASSERT_TRUE(window) << c.title.size();
    shown_.push_back(*window);
    std::optional<Geometry> g;
    // The window manager may take a moment to place it.
    eventually(
        [&] {
          g = window_geometry(*window);
          return g && g->viewable && g->x == c.left && g->y == c.top;
        },
        kPatience);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->width, c.width) << "title of " << c.title.size() << " bytes";
    EXPECT_EQ(g->x, c.left) << "title of " << c.title.size() << " bytes";
    EXPECT_EQ(g->y, c.top) << "title of " << c.title.size() << " bytes";
  }
}

TEST(ErrorText, TheErrorBoxTextAlsoGoesToStandardError) {
  VESK_REQUIRE_DISPLAY();
  TempDir dir;
  const std::string log = dir.file("stderr.txt");
  Helper probe({"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>\"$LOG\"", built("tests/e2e_probe"), "Boxes",
                "40", "40"},
               {}, {"LOG=" + log});
  ASSERT_EQ(probe.next_line(), "ready");
  ASSERT_TRUE(probe.process().send("box The file cannot be written."));
  const auto box = wait_for_window(probe.pid(), kPatience, "^Error$");
  ASSERT_TRUE(box);
  EXPECT_TRUE(eventually(
      [&] {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str().find("Error: The file cannot be written.\n") != std::string::npos;
      },
      kPatience));
  ASSERT_TRUE(activate(*box));
  ASSERT_TRUE(xdotool({"key", "Return"}));
  EXPECT_TRUE(probe.next_line_where([](const std::string& l) { return l == "box closed"; }));
}

}  // namespace
}  // namespace vesk::e2e
