// The paint example draws strokes from the ordered press, move and release events: two strokes
// made one after the other are never joined, and 's' saves what was drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "e2e/support/helpers.h"

namespace vesk::e2e {
namespace {

TEST(Paint, StrokesFollowTheButtonAndAreNeverJoined) {
  VESK_REQUIRE_DISPLAY();
  TempDir dir;
  ChildProcess paint({built("examples/paint")}, {}, dir.path());
  const auto window = wait_for_window(paint.pid(), kPatience, "^Paint$");
  ASSERT_TRUE(window);
  ASSERT_TRUE(activate(*window));
  const auto geometry = window_geometry(*window);
  ASSERT_TRUE(geometry);
  // The middle of the window is in its drawing area, whatever the frame above it.
  const int mx = geometry->x + geometry->width / 2, my = geometry->y + geometry->height / 2;
  auto at = [](int v) { return std::to_string(v); };
  // A stroke to the right, a move with the button up, a second stroke 80 pixels lower.
  // One xdotool run a step: the server may apply a pointer move of a run before a button of the
  // same run that came first.
  for (const std::vector<std::string>& step :
       std::vector<std::vector<std::string>>{{"mousemove", "--sync", at(mx - 100), at(my - 40)},
                                             {"mousedown", "1"},
                                             {"mousemove", "--sync", at(mx - 20), at(my - 40)},
                                             {"mouseup", "1"},
                                             {"mousemove", "--sync", at(mx + 20), at(my + 40)},
                                             {"mousedown", "1"},
                                             {"mousemove", "--sync", at(mx + 100), at(my + 40)},
                                             {"mouseup", "1"}})
    ASSERT_TRUE(xdotool(step));
  const std::string saved = dir.file("paint.bmp");
  // Saved after the strokes, since the program reads its events in order.
  ASSERT_TRUE(xdotool({"key", "s"}));
  ASSERT_TRUE(eventually([&] { return std::filesystem::exists(saved); }, kPatience));
  const auto bmp = test::read_bmp(saved);
  ASSERT_TRUE(bmp);
  // The white pixels of each row: exactly two rows, 80 apart, each a line of 81 pixels.
  std::map<int, std::pair<int, int>> rows;  // y: count, leftmost x
  const raster::Bitmap& picture = bmp->pixels;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.at(x, y) == 0xFFFFFF) {
        auto [it, added] = rows.try_emplace(y, 0, x);
        ++it->second.first;
      }
  std::string seen;
  for (const auto& [y, row] : rows)
    seen += " y" + std::to_string(y) + ":" + std::to_string(row.first) + "@" +
            std::to_string(row.second);
  ASSERT_EQ(rows.size(), 2u) << "the strokes were joined or are missing; white rows:" << seen;
  const auto first = rows.begin(), second = std::next(first);
  EXPECT_EQ(second->first - first->first, 80);
  EXPECT_EQ(first->second.first, 81);
  EXPECT_EQ(second->second.first, 81);
  EXPECT_EQ(second->second.second - first->second.second, 120);

  ASSERT_TRUE(xdotool({"key", "Escape"}));
  EXPECT_EQ(paint.wait_exit(kPatience), 0);
}

}  // namespace
}  // namespace vesk::e2e
