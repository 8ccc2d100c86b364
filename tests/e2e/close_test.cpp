// Closing a window from its frame: the process ends for a window opened with close_exits, and
// nothing happens otherwise.
#include <gtest/gtest.h>

#include "e2e/support/helpers.h"

namespace vesk::e2e {
namespace {

class Close : public ::testing::Test {
 protected:
  void SetUp() override { VESK_REQUIRE_DISPLAY(); }

  // Opens a window with the title and clicks the close button of its header bar.
  void open_and_click_close(const std::string& title, bool close_exits) {
    ASSERT_EQ(scribe_.ask("open 640 480 60 60 " + std::to_string(close_exits) + " " + title),
              "opened 0");
    window_ = wait_for_window(scribe_.pid(), kPatience, "^" + title + "$");
    ASSERT_TRUE(window_);
    const auto button = scribe_.point("point " + title + " close");
    ASSERT_TRUE(button) << "no close button in the header bar";
    ASSERT_TRUE(click_at(*button));
  }

  Helper scribe_ = start_scribe();
  std::optional<WindowId> window_;
};

TEST_F(Close, CloseButtonEndsTheProcessWithStatusZeroWhenTheWindowSaysSo) {
  open_and_click_close("Closing", true);
  EXPECT_EQ(scribe_.process().wait_exit(kPatience), 0);
}

TEST_F(Close, CloseButtonOfAnotherWindowChangesNothing) {
  open_and_click_close("Staying", false);
  // Whatever the click did has been handled before the window thread paints this.
  ASSERT_EQ(scribe_.ask("color 13"), "ok");
  ASSERT_EQ(scribe_.ask("line 5 5 600 470"), "ok");
  ASSERT_EQ(scribe_.ask("painted 0"), "painted");
  EXPECT_FALSE(scribe_.process().wait_exit(0ms)) << "the process ended";
  EXPECT_TRUE(window_geometry(*window_).value_or(Geometry{}).viewable);

  TempDir dir;
  const raster::Bitmap page = saved_page(scribe_, dir, 0, "page.bmp");
  ASSERT_FALSE(page.empty());
  EXPECT_TRUE(wait_until_shown(*window_, page))
      << "drawing after the click did not reach the screen";
}

TEST_F(Close, CloseEntryOfTheSystemMenuEndsTheProcessToo) {
  ASSERT_EQ(scribe_.ask("open 640 480 60 60 1 Menu closing"), "opened 0");
  const auto window = wait_for_window(scribe_.pid(), kPatience, "^Menu closing$");
  ASSERT_TRUE(window);
  ASSERT_TRUE(activate(*window));
  // F10 opens the menu on its first entry, Minimize; Close is the next.
  ASSERT_TRUE(xdotool({"key", "F10"}));
  ASSERT_TRUE(eventually([&] { return scribe_.ask("menu") != "menu none"; }, kPatience));
  ASSERT_TRUE(xdotool({"key", "Down", "Return"}));
  EXPECT_EQ(scribe_.process().wait_exit(kPatience), 0);
}

}  // namespace
}  // namespace vesk::e2e
