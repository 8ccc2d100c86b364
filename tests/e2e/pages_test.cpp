// Page flipping on a real window, and the close button reported to the program.
#include <gtest/gtest.h>

#include "e2e/support/helpers.h"

namespace vesk::e2e {
namespace {

class Pages : public ::testing::Test {
 protected:
  void SetUp() override { VESK_REQUIRE_DISPLAY(); }

  // Built afresh for each test and before SetUp runs, so windows and pages never carry over and
  // both tests can expect "opened 0".
  Helper scribe_ = start_scribe();
  TempDir dir_;
};

TEST_F(Pages, TheWindowShowsTheShownPageAfterEachFlip) {
  ASSERT_EQ(scribe_.ask("open 320 240 50 50 0 Flipping"), "opened 0");
  const auto window = wait_for_window(scribe_.pid(), kPatience, "^Flipping$");
  ASSERT_TRUE(window);
  ASSERT_EQ(scribe_.ask("color 14"), "ok");
  ASSERT_EQ(scribe_.ask("line 0 0 319 239"), "ok");
  const raster::Bitmap first = saved_page(scribe_, dir_, 0, "first.bmp");
  ASSERT_TRUE(wait_until_shown(*window, first)) << "page 0 never reached the screen";

  // Drawn on page 1 while page 0 stays on the screen, then shown in one flip.
  ASSERT_EQ(scribe_.ask("pages 1 0"), "ok");
  ASSERT_EQ(scribe_.ask("fill 1 4"), "ok");
  ASSERT_EQ(scribe_.ask("bar 0 0 319 239"), "ok");
  ASSERT_EQ(scribe_.ask("text 20 20 page one"), "ok");
  // The screen already matches the first picture, so the check below could succeed at once; this
  // answer is awaited before looking.
  ASSERT_EQ(scribe_.ask("painted 0"), "painted");
  EXPECT_TRUE(wait_until_shown(*window, first)) << "drawing on the hidden page reached the screen";
  // The first number is the page drawn on, the second the page shown: 1 0 kept the drawing hidden,
  // 1 1 reveals it with nothing redrawn.
  ASSERT_EQ(scribe_.ask("pages 1 1"), "ok");
  const raster::Bitmap second = saved_page(scribe_, dir_, 0, "second.bmp");
  // The diagonal passes x = 100 near y = 75, so this point is background in the first picture but
  // inside the bar in the second. Were the pictures equal, the flip checks would prove nothing.
  ASSERT_NE(second.at(100, 200), first.at(100, 200));
  EXPECT_TRUE(wait_until_shown(*window, second)) << "the flip did not reach the screen";

  // And back.
  ASSERT_EQ(scribe_.ask("pages 0 0"), "ok");
  // Page 0 was not redrawn, so a match also shows that drawing on page 1 left it intact.
  EXPECT_TRUE(wait_until_shown(*window, first)) << "flipping back did not reach the screen";
}

TEST_F(Pages, TheCloseButtonIsReportedOnceAndTheWindowStays) {
  ASSERT_EQ(scribe_.ask("open 320 240 60 60 0 Asking"), "opened 0");
  const auto window = wait_for_window(scribe_.pid(), kPatience, "^Asking$");
  ASSERT_TRUE(window);
  EXPECT_EQ(scribe_.ask("closed"), "closed no");
  const auto button = scribe_.point("point Asking close");
  ASSERT_TRUE(button) << "no close button in the header bar";
  ASSERT_TRUE(click_at(*button));
  EXPECT_TRUE(eventually([&] { return scribe_.ask("closed") == "closed yes"; }, kPatience));
  // The "yes" that ended the wait used up the report, so one click must not be answered twice.
  EXPECT_EQ(scribe_.ask("closed"), "closed no");
  EXPECT_FALSE(scribe_.process().wait_exit(0ms)) << "the process ended";
  EXPECT_TRUE(window_geometry(*window).value_or(Geometry{}).viewable);
}

}  // namespace
}  // namespace vesk::e2e
