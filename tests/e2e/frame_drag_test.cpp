// A window without caption has a thin frame of its own, and dragging the frame moves it.
#include <gtest/gtest.h>

#include <thread>

#include "e2e/support/helpers.h"

namespace vesk::e2e {
namespace {

// Drags with the left button from `from` by (dx, dy), in steps, as a hand would.
bool drag(raster::Point from, int dx, int dy) {
  auto pos = [&](int step) {
    return std::vector<std::string>{"mousemove", std::to_string(from.x + dx * step / 4),
                                    std::to_string(from.y + dy * step / 4), "sleep", "0.1"};
  };
  std::vector<std::string> args = pos(0);
  args.insert(args.end(), {"mousedown", "1", "sleep", "0.5"});
  for (int step = 1; step <= 4; ++step) {
    const auto p = pos(step);
    args.insert(args.end(), p.begin(), p.end());
  }
  args.insert(args.end(), {"sleep", "0.2", "mouseup", "1"});
  return xdotool(args);
}

TEST(FrameDrag, UntitledWindowMovesByItsFrameAndKeepsItsClientArea) {
  VESK_REQUIRE_DISPLAY();
  Helper scribe = start_scribe();
  ASSERT_EQ(scribe.ask("open 640 480 200 150 0"), "opened 0");
  const auto window = wait_for_window(scribe.pid(), kPatience);
  ASSERT_TRUE(window);
  // A frame the page can be told from: its edges drawn in yellow.
  for (const char* command : {"color 14", "line 0 0 639 0", "line 639 0 639 479",
                              "line 639 479 0 479", "line 0 479 0 0", "painted 0"})
    ASSERT_NE(scribe.ask(command), "<no answer>");
  TempDir dir;
  const raster::Bitmap page = saved_page(scribe, dir, 0, "page.bmp");
  ASSERT_FALSE(page.empty());

  auto shown_at = [&] { return wait_until_shown(*window, page); };

  const auto before = window_geometry(*window);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->x, 200);
  EXPECT_EQ(before->y, 150);
  EXPECT_EQ(before->width, 646) << "a 3-pixel frame on each side of the client area";
  EXPECT_EQ(before->height, 486);
  EXPECT_EQ(shown_at(), (raster::Point{3, 3}));

  // Pressing on the frame's top-left corner, not on the client area.
  ASSERT_TRUE(drag({before->x + 1, before->y + 1}, 150, 100));
  std::optional<Geometry> after;
  EXPECT_TRUE(eventually(
      [&] {
        after = window_geometry(*window);
        return after && after->x == before->x + 150 && after->y == before->y + 100;
      },
      kPatience))
      << "the window is at " << (after ? after->x : -1) << ", " << (after ? after->y : -1);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->width, 646);
  EXPECT_EQ(after->height, 486);
  EXPECT_EQ(shown_at(), (raster::Point{3, 3})) << "the client area changed in the move";

  // Again from where the frame is now (a press there lay in the client area before the move).
  ASSERT_TRUE(drag({after->x + 1, after->y + 1}, -100, -50));
  EXPECT_TRUE(eventually(
      [&] {
        after = window_geometry(*window);
        return after && after->x == before->x + 50 && after->y == before->y + 50;
      },
      kPatience))
      << "the second drag did not move the window";
  ASSERT_TRUE(after);

  // A drag that starts in the client area is the client's: the window stays. A frame drag after
  // it comes after it in the server's order: the window ends where that drag alone puts it, or
  // the client drag moved it too.
  ASSERT_TRUE(drag({after->x + 320, after->y + 240}, 100, 80));
  const auto start = *after;
  ASSERT_TRUE(drag({start.x + 1, start.y + 1}, 20, 10));
  EXPECT_TRUE(eventually(
      [&] {
        after = window_geometry(*window);
        return after && after->x == start.x + 20 && after->y == start.y + 10;
      },
      kPatience))
      << "the client drag moved the window: it is at " << (after ? after->x : -1) << ", "
      << (after ? after->y : -1) << ", the frame drag alone puts it at " << start.x + 20 << ", "
      << start.y + 10;
}

}  // namespace
}  // namespace vesk::e2e
