// The scribble example draws where the user clicks and writes what the user types.
#include <gtest/gtest.h>

#include "e2e/support/helpers.h"

namespace vesk::e2e {
namespace {

bool shows_color(WindowId window, raster::Pixel color) {
  const auto shot = capture(window);
  if (!shot) return false;
  for (int y = 0; y < shot->height(); ++y)
    for (int x = 0; x < shot->width(); ++x)
      if (shot->at(x, y) == color) return true;
  return false;
}

TEST(Scribble, ClicksDrawCrossesTypingWritesAndEscapeEnds) {
  VESK_REQUIRE_DISPLAY();
  constexpr raster::Pixel kCross = 0xFFFF00;  // colour 14
  constexpr raster::Pixel kText = 0x80FF80;   // colour 10
  ChildProcess scribble({built("examples/scribble")});
  const auto window = wait_for_window(scribble.pid(), kPatience, "^Scribble$");
  ASSERT_TRUE(window);
  ASSERT_TRUE(activate(*window));
  const auto geometry = window_geometry(*window);
  ASSERT_TRUE(geometry);
  EXPECT_FALSE(shows_color(*window, kCross));
  EXPECT_FALSE(shows_color(*window, kText));

  // The middle of the window is in its client area, whatever the frame above it.
  const raster::Point middle{geometry->x + geometry->width / 2, geometry->y + geometry->height / 2};
  ASSERT_TRUE(click_at(middle));
  EXPECT_TRUE(eventually([&] { return shows_color(*window, kCross); }, kPatience));
  ASSERT_TRUE(xdotool({"type", "--delay", "30", "Hello"}));
  EXPECT_TRUE(eventually([&] { return shows_color(*window, kText); }, kPatience));

  ASSERT_TRUE(xdotool({"key", "Escape"}));
  EXPECT_EQ(scribble.wait_exit(kPatience), 0);
}

}  // namespace
}  // namespace vesk::e2e
