// On a screen scaled by a whole factor each pixel of the window's page is a sharp square.
#include <gtest/gtest.h>

#include "e2e/support/helpers.h"

namespace vesk::e2e {
namespace {

TEST(ScaledScreen, EachPixelIsShownAsASharpSquareOfTheScale) {
  VESK_REQUIRE_DISPLAY();
  Helper scribe = start_scribe({"GDK_SCALE=2"});
  ASSERT_EQ(scribe.ask("open 200 120 20 20 0 Scaled"), "opened 0");
  const auto window = wait_for_window(scribe.pid(), kPatience, "^Scaled$");
  ASSERT_TRUE(window);
  // Lines one pixel wide across, and text: any smoothing of the enlargement shows at once.
  for (const char* command : {"color 14", "line 0 0 199 119", "color 12", "line 0 119 199 0",
                              "color 15", "text 60 50 Sharp", "painted 0"})
    ASSERT_NE(scribe.ask(command), "<no answer>");
  TempDir dir;
  const raster::Bitmap page = saved_page(scribe, dir, 0, "page.bmp");
  ASSERT_FALSE(page.empty());

  raster::Bitmap doubled(400, 240);
  raster::stretch_block(doubled, doubled.bounds(), page);
  EXPECT_TRUE(wait_until_shown(*window, doubled))
      << "the window does not show the page enlarged pixel for pixel";
}

}  // namespace
}  // namespace vesk::e2e
