// Presents that the display has not taken yet: however many, one pending rectangle and one
// client-size copy, with the pixels as they were last presented.
#include "platform/desktop/pending_present.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace vesk::desktop {
namespace {

using raster::Bitmap;
using raster::Rect;

Bitmap numbered(int width, int height, raster::Pixel base) {
  Bitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.set(x, y, base + static_cast<raster::Pixel>(y * width + x));
  return b;
}

TEST(PendingPresent, ManyPresentsScheduleOneFlushOfTheirUnion) {
  PendingPresent pending;
  const Bitmap screen = numbered(50, 40, 0);
  EXPECT_TRUE(pending.add(screen, {1, 1, 3, 3}));
  for (int i = 0; i < 10000; ++i) EXPECT_FALSE(pending.add(screen, {10, 10, 12, 12}));
  EXPECT_FALSE(pending.add(screen, {40, 30, 45, 35}));
  int flushes = 0;
  pending.flush([&](const Rect& rect, const Bitmap& pixels) {
    ++flushes;
    EXPECT_EQ(rect, (Rect{1, 1, 45, 35}));
    for (const auto& [x, y] : {std::pair{1, 1}, {2, 2}, {11, 11}, {44, 34}})
      EXPECT_EQ(pixels.at(x, y), screen.at(x, y)) << x << "," << y;
  });
  EXPECT_EQ(flushes, 1);
  // Nothing left: an empty flush calls nothing, and the next present schedules again.
  pending.flush([&](const Rect&, const Bitmap&) { ++flushes; });
  EXPECT_EQ(flushes, 1);
  EXPECT_TRUE(pending.add(screen, {0, 0, 1, 1}));
}

TEST(PendingPresent, TheLatestPixelsWinAndRectanglesAreCutToTheScreen) {
  PendingPresent pending;
  const Bitmap first = numbered(8, 8, 0);
  const Bitmap second = numbered(8, 8, 1000);
  EXPECT_FALSE(pending.add(first, {8, 8, 20, 20})) << "outside: nothing to present";
  EXPECT_TRUE(pending.add(first, {-5, -5, 4, 4}));
  EXPECT_FALSE(pending.add(second, {2, 2, 100, 3}));
  pending.flush([&](const Rect& rect, const Bitmap& pixels) {
    EXPECT_EQ(rect, (Rect{0, 0, 8, 4}));
    EXPECT_EQ(pixels.at(0, 0), first.at(0, 0));
    EXPECT_EQ(pixels.at(3, 2), second.at(3, 2));
    EXPECT_EQ(pixels.at(7, 2), second.at(7, 2));
    EXPECT_EQ(pixels.at(1, 3), first.at(1, 3));
  });
}

TEST(PendingPresent, ReleaseDropsWhatIsPending) {
  PendingPresent pending;
  EXPECT_TRUE(pending.add(numbered(4, 4, 0), {0, 0, 4, 4}));
  pending.release();
  bool called = false;
  pending.flush([&](const Rect&, const Bitmap&) { called = true; });
  EXPECT_FALSE(called);
}

TEST(PendingPresent, FlushesRunOnlyWhenScheduledNeverLoseAPresent) {
  // As the toolkit runs them: one flush for each add that asked for one, on another thread.
  PendingPresent pending;
  const Bitmap screen = numbered(64, 64, 7);
  std::atomic<int> posted{0};
  std::atomic<bool> done{false};
  std::thread consumer([&] {
    int taken = 0;
    while (!done || taken < posted) {
      if (taken < posted) {
        pending.flush([](const Rect&, const Bitmap&) {});
        ++taken;
      }
    }
  });
  for (int i = 0; i < 20000; ++i)
    if (pending.add(screen, {i % 64, i % 7, i % 64 + 1, i % 7 + 1})) ++posted;
  done = true;
  consumer.join();
  EXPECT_GT(posted.load(), 0);
  bool left = false;
  pending.flush([&](const Rect&, const Bitmap&) { left = true; });
  EXPECT_FALSE(left) << "a present was left with no flush scheduled for it";
}

}  // namespace
}  // namespace vesk::desktop
