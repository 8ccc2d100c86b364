// Drawing after a window is shown reaches the screen, and windows repaint on their own.
#include <gtest/gtest.h>

#include "e2e/support/helpers.h"
#include "e2e/support/image_match.h"
#include "support/raster/pixel_compare.h"

namespace vesk::e2e {
namespace {

using test::same_pixels;

class Repaint : public ::testing::Test {
 protected:
  void SetUp() override { VESK_REQUIRE_DISPLAY(); }

  // The window's shown page as the library saves it, once the window has painted it.
  raster::Bitmap saved_page(int id) {
    return e2e::saved_page(scribe_, dir_, id, "page" + std::to_string(saves_++) + ".bmp");
  }

  // What the client area of a window of this size shows now, at a place found before.
  std::optional<raster::Bitmap> client_pixels(WindowId window, raster::Point at, int width = 640,
                                              int height = 480) {
    const auto shot = capture(window);
    if (!shot || shot->width() < at.x + width || shot->height() < at.y + height)
      return std::nullopt;
    return crop(*shot, {at.x, at.y, at.x + width, at.y + height});
  }

  TempDir dir_;
  Helper scribe_ = start_scribe();
  int saves_ = 0;
};

TEST_F(Repaint, DrawingAfterTheWindowIsShownAppearsOnTheScreen) {
  ASSERT_EQ(scribe_.ask("open 640 480 40 40 0 Scribble"), "opened 0");
  const auto window = wait_for_window(scribe_.pid(), kPatience, "^Scribble$");
  ASSERT_TRUE(window);
  for (const char* command : {"color 14", "line 10 10 600 400", "fill 1 12", "bar 200 300 260 340",
                              "text 20 440 Shown later"})
    ASSERT_EQ(scribe_.ask(command), "ok");
  const raster::Bitmap first = saved_page(0);
  const auto at = wait_until_shown(*window, first);
  ASSERT_TRUE(at) << "the first drawing never reached the screen";

  // One more line, drawn long after the window was shown and painted.
  ASSERT_EQ(scribe_.ask("color 10"), "ok");
  ASSERT_EQ(scribe_.ask("line 0 479 639 0"), "ok");
  const raster::Bitmap second = saved_page(0);
  ASSERT_FALSE(same_pixels(first, second)) << "the line changed nothing on the page";
  EXPECT_TRUE(eventually(
      [&] {
        const auto shown = client_pixels(*window, *at);
        return shown && same_pixels(*shown, second);
      },
      kPatience, 100ms))
      << "the later line never reached the screen";
}

TEST_F(Repaint, TwoWindowsShowTheirOwnPagesAndRepaintIndependently) {
  // Side by side, apart: a screenshot of a window shows only what is not covered.
  ASSERT_EQ(scribe_.ask("open 400 300 0 0 0 First"), "opened 0");
  ASSERT_EQ(scribe_.ask("color 12"), "ok");
  ASSERT_EQ(scribe_.ask("line 0 0 399 299"), "ok");
  ASSERT_EQ(scribe_.ask("open 400 300 500 0 0 Second"), "opened 1");
  ASSERT_EQ(scribe_.ask("color 9"), "ok");
  ASSERT_EQ(scribe_.ask("fill 1 9"), "ok");
  ASSERT_EQ(scribe_.ask("bar 100 100 300 200"), "ok");

  const auto first = wait_for_window(scribe_.pid(), kPatience, "^First$");
  const auto second = wait_for_window(scribe_.pid(), kPatience, "^Second$");
  ASSERT_TRUE(first && second);
  const raster::Bitmap first_page = saved_page(0);
  const raster::Bitmap second_page = saved_page(1);
  const auto first_at = wait_until_shown(*first, first_page);
  const auto second_at = wait_until_shown(*second, second_page);
  ASSERT_TRUE(first_at) << "the first window does not show its own page";
  ASSERT_TRUE(second_at) << "the second window does not show its own page";

  // Drawing goes to the newest window; the other one keeps what it shows.
  ASSERT_EQ(scribe_.ask("color 15"), "ok");
  ASSERT_EQ(scribe_.ask("line 399 0 0 299"), "ok");
  const raster::Bitmap second_later = saved_page(1);
  EXPECT_TRUE(eventually(
      [&] {
        const auto shown = client_pixels(*second, *second_at, 400, 300);
        return shown && same_pixels(*shown, second_later);
      },
      kPatience, 100ms))
      << "the second window did not repaint";
  const auto first_now = client_pixels(*first, *first_at, 400, 300);
  ASSERT_TRUE(first_now);
  EXPECT_TRUE(same_pixels(*first_now, first_page)) << "drawing in one window changed the other";
  EXPECT_TRUE(same_pixels(saved_page(0), first_page));
}

}  // namespace
}  // namespace vesk::e2e
