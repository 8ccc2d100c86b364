// Presents that the display has not taken yet: however many, one pending rectangle and one flush,
// which reads the window's screen only between paints.
#include "platform/desktop/pending_present.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "desktop/headless_environment.h"
#include "desktop/window_thread.h"

namespace vesk::desktop {
namespace {

using raster::Bitmap;
using raster::Rect;
using testing::ScopedWindow;
using testing::test_params;

// One paint of the test thread that sets every screen pixel to `base` plus its index.
void paint_numbered(Window& window, raster::Pixel base) {
  const PaintContext paint = window.begin_paint();
  Bitmap& screen = *paint.screen;
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x)
      screen.set(x, y, base + static_cast<raster::Pixel>(y * screen.width() + x));
  window.end_paint(paint);
}

TEST(PendingPresent, ManyPresentsScheduleOneFlushOfTheirUnionCutToTheScreen) {
  const ScopedWindow window(test_params(50, 40));
  ASSERT_NE(window.get(), nullptr);
  paint_numbered(*window.get(), 0);
  PendingPresent pending;
  EXPECT_FALSE(pending.add({3, 3, 3, 9})) << "empty: nothing to present";
  EXPECT_TRUE(pending.add({1, 1, 3, 3}));
  for (int i = 0; i < 10000; ++i) EXPECT_FALSE(pending.add({10, 10, 12, 12}));
  EXPECT_FALSE(pending.add({40, 30, 65, 55}));
  int flushes = 0;
  pending.flush(*window.get(), [&](const Rect& rect, const Bitmap& pixels) {
    ++flushes;
    EXPECT_EQ(rect, (Rect{1, 1, 50, 40}));
    EXPECT_EQ(&pixels, &window->screen());
  });
  EXPECT_EQ(flushes, 1);
  // Nothing left: an empty flush calls nothing, and the next present schedules again.
  pending.flush(*window.get(), [&](const Rect&, const Bitmap&) { ++flushes; });
  EXPECT_EQ(flushes, 1);
  EXPECT_TRUE(pending.add({0, 0, 1, 1}));
}

TEST(PendingPresent, AFlushDuringAPaintLeavesItToThePaintsPresent) {
  const ScopedWindow window(test_params(8, 8));
  ASSERT_NE(window.get(), nullptr);
  PendingPresent pending;
  ASSERT_TRUE(pending.add({0, 0, 2, 2}));
  const auto flush_elsewhere = [&] {
    std::vector<Rect> applied;
    std::thread([&] {
      pending.flush(*window.get(),
                    [&](const Rect& rect, const Bitmap&) { applied.push_back(rect); });
    }).join();
    return applied;
  };
  const PaintContext paint = window->begin_paint();
  EXPECT_TRUE(flush_elsewhere().empty()) << "read the screen while a paint was writing it";
  window->end_paint(paint);
  EXPECT_TRUE(pending.add({4, 4, 6, 6})) << "the skipped flush must be scheduled again";
  EXPECT_EQ(flush_elsewhere(), (std::vector<Rect>{{0, 0, 6, 6}}));
}

TEST(PendingPresent, NothingIsReadFromADestroyedWindow) {
  PendingPresent pending;
  ScopedWindow window(test_params(8, 8));
  Window* w = window.get();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(pending.add({0, 0, 8, 8}));
  destroy_window(w);
  bool called = false;
  pending.flush(*w, [&](const Rect&, const Bitmap&) { called = true; });
  EXPECT_FALSE(called);
}

TEST(PendingPresent, FlushesNeverLoseAPresentNorReadAPaintHalfDone) {
  // As the toolkit runs them: one flush for each add that asked for one, on another thread,
  // while paints rewrite the whole screen, each with pixels of one value.
  const ScopedWindow window(test_params(64, 64));
  ASSERT_NE(window.get(), nullptr);
  PendingPresent pending;
  std::atomic<int> posted{0};
  std::atomic<bool> done{false};
  std::atomic<int> torn{0};
  std::thread consumer([&] {
    int taken = 0;
    while (!done || taken < posted) {
      if (taken < posted) {
        pending.flush(*window.get(), [&](const Rect& rect, const Bitmap& screen) {
          const raster::Pixel first = screen.at(rect.left, rect.top);
          for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) torn += screen.at(x, y) != first;
        });
        ++taken;
      }
    }
  });
  for (int i = 0; i < 2000; ++i) {
    const PaintContext paint = window->begin_paint();
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) paint.screen->set(x, y, static_cast<raster::Pixel>(i));
    window->end_paint(paint);
    if (pending.add({i % 32, i % 7, i % 32 + 32, i % 7 + 32})) ++posted;
  }
  done = true;
  consumer.join();
  EXPECT_GT(posted.load(), 0);
  EXPECT_EQ(torn.load(), 0);
  bool left = false;
  pending.flush(*window.get(), [&](const Rect&, const Bitmap&) { left = true; });
  EXPECT_FALSE(left) << "a present was left with no flush scheduled for it";
}

}  // namespace
}  // namespace vesk::desktop
