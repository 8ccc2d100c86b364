// The demo's window on a real screen: its title and frame, and exactly the picture that the
// library saves of the same drawing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "e2e/support/helpers.h"

namespace vesk::e2e {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// "W by H" after `label` in xprop's report of WM_NORMAL_HINTS.
std::optional<std::pair<int, int>> size_hint(const std::string& hints, const std::string& label) {
  std::smatch m;
  if (!std::regex_search(hints, m, std::regex(label + " size: (\\d+) by (\\d+)")))
    return std::nullopt;
  return std::pair{std::stoi(m[1]), std::stoi(m[2])};
}

TEST(DemoWindow, ShowsThePlotInAFixedSizeWindowTitledMorrow) {
  VESK_REQUIRE_DISPLAY();
  // The reference: the same drawing, saved by the library without a display.
  const auto reference = reference_plot();
  ASSERT_TRUE(reference);
  ASSERT_EQ(reference->pixels.width(), 640);
  ASSERT_EQ(reference->pixels.height(), 480);

  // Its standard input stays open, so the demo waits with its window shown.
  ChildProcess demo({built("demo/morrow")});
  const auto window = wait_for_window(demo.pid(), kPatience, "^Morrow$");
  ASSERT_TRUE(window) << "the demo showed no window titled Morrow";

  EXPECT_THAT(window_property(*window, "_NET_WM_NAME"), HasSubstr("= \"Morrow\""));
  const std::string hints = window_property(*window, "WM_NORMAL_HINTS");
  const auto min = size_hint(hints, "minimum");
  const auto max = size_hint(hints, "maximum");
  ASSERT_TRUE(min && max) << hints;
  EXPECT_EQ(*min, *max) << "the window can be resized";
  const std::string actions = window_property(*window, "_NET_WM_ALLOWED_ACTIONS");
  EXPECT_THAT(actions, HasSubstr("_NET_WM_ACTION_MINIMIZE"));
  EXPECT_THAT(actions, HasSubstr("_NET_WM_ACTION_CLOSE"));
  EXPECT_THAT(actions, Not(HasSubstr("MAXIMIZE")));
  EXPECT_THAT(actions, Not(HasSubstr("RESIZE")));

  const auto at = wait_until_shown(*window, reference->pixels, 200ms);
  ASSERT_TRUE(at) << "the window never showed the saved picture pixel for pixel";

  // The client area is exactly the picture: the frame is as wide on the left, the right and
  // below it, and the window's size is the one the hints fix.
  const auto geometry = window_geometry(*window);
  ASSERT_TRUE(geometry);
  EXPECT_EQ(geometry->width - 640, 2 * at->x);
  EXPECT_EQ(geometry->height - 480 - at->y, at->x);
  EXPECT_EQ(std::pair(geometry->width, geometry->height), *max);

  // The end of input is the key the demo waits for; it closes its window and ends with 0.
  demo.close_input();
  EXPECT_EQ(demo.wait_exit(kPatience), 0);
}

}  // namespace
}  // namespace vesk::e2e
