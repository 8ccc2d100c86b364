/*
 * Checks a region that is a single box: adding a rectangle grows the box until it holds both,
 * taking returns it and leaves the region empty, and a cover query asks whether a rectangle lies
 * wholly inside. An add also reports whether it was the one that filled an empty region. The
 * threaded test relies on both answers at once, matching those reports against the takes that
 * returned something. The last test checks the width limit on window creation.
 */
#include "platform/desktop/update_region.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "desktop/headless_environment.h"
#include "desktop/window_thread.h"
#include "platform/desktop/window.h"

namespace vesk::desktop {
namespace {

TEST(UpdateRegion, AddsUpToTheUnionAndSaysWhenItWasEmpty) {
  struct Step {
    raster::Rect added;
    bool was_empty;
    raster::Rect region;
  };
  // The rows share one region and build on each other, so their order matters. Adding {0, 10, 1,
  // 11} to {3, 4, 5, 6} takes the smaller left and top and the larger right and bottom, giving {0,
  // 4, 5, 11}.
  const Step steps[] = {
      {{}, false, {}},  // nothing added to nothing
      {{3, 4, 5, 6}, true, {3, 4, 5, 6}},
      {{3, 4, 5, 6}, false, {3, 4, 5, 6}},
      {{4, 5, 5, 6}, false, {3, 4, 5, 6}},  // inside
      {{0, 10, 1, 11}, false, {0, 4, 5, 11}},
      {{7, 0, 9, 2}, false, {0, 0, 9, 11}},
      {{2, 2, 2, 90}, false, {0, 0, 9, 11}},  // empty
      {{65534, 65534, 65535, 65535}, false, {0, 0, 65535, 65535}},
  };
  UpdateRegion region;
  EXPECT_TRUE(region.empty());
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << s.added);
    // The first row expects false although the region is empty, because an empty rectangle leaves
    // it so.
    EXPECT_EQ(region.add(s.added), s.was_empty);
    EXPECT_EQ(region.get(), s.region);
  }
  EXPECT_EQ(region.take(), (raster::Rect{0, 0, 65535, 65535}));
  EXPECT_TRUE(region.empty());
  EXPECT_TRUE(region.add({1, 1, 2, 2}));  // empty again after the take
}

TEST(UpdateRegion, CoversWhatIsInsideOnly) {
  UpdateRegion region;
  EXPECT_FALSE(region.covers({0, 0, 1, 1}));
  region.add({10, 20, 30, 40});
  EXPECT_TRUE(region.covers({10, 20, 30, 40}));
  EXPECT_TRUE(region.covers({15, 25, 16, 26}));
  for (const raster::Rect r :
       {raster::Rect{9, 20, 30, 40}, raster::Rect{10, 19, 30, 40}, raster::Rect{10, 20, 31, 40},
        raster::Rect{10, 20, 30, 41}, raster::Rect{0, 0, 5, 5}})
    EXPECT_FALSE(region.covers(r)) << r;
  // Boxes not yet cut to the client area: whatever reaches past the region is not inside.
  region.add({0, 0, 100, 50});
  EXPECT_TRUE(region.covers(0, 0, 100, 50));
  EXPECT_FALSE(region.covers(-1, 0, 100, 50));
  // Narrowed to 32 bits this right edge would turn negative and seem to lie inside.
  EXPECT_FALSE(region.covers(0, 0, std::int64_t{INT32_MAX} + 1, 50));
  EXPECT_FALSE(region.covers(INT64_MIN, INT64_MIN, INT64_MAX, INT64_MAX));
}

// Threads adding at once lose nothing, and exactly one of them finds the region empty after each
// take.
TEST(UpdateRegion, ConcurrentAddsLoseNothing) {
  UpdateRegion region;
  const auto box = [](int t, int i) {
    // The modulus keeps x + 1 at 60000 or less; t = 3, i = 19999 gives 142993 % 60000 = 22993.
    const int x = (i * 7 + t * 1000) % 60000;
    return raster::Rect{x, t, x + 1, t + 1};
  };
  constexpr int kThreads = 4;
  constexpr int kAdds = 20000;
  std::atomic<int> first_adds{0};
  std::atomic<int> takes_with_something{0};
  std::atomic<bool> adding{true};
  // Not atomic: only the taker touches it until it is joined.
  raster::Rect taken;
  std::thread taker([&] {
    while (adding.load()) {
      const raster::Rect r = region.take();
      if (!r.empty()) ++takes_with_something;
      taken = taken.united(r);
    }
  });
  std::vector<std::thread> adders;
  for (int t = 0; t < kThreads; ++t) {
    adders.emplace_back([&, t] {
      for (int i = 0; i < kAdds; ++i) {
        if (region.add(box(t, i))) ++first_adds;
      }
    });
  }
  for (std::thread& a : adders) a.join();
  adding = false;
  taker.join();
  // The taker may stop before seeing the last adds, so whatever remains is collected here and
  // counted like any other take.
  const raster::Rect rest = region.take();
  if (!rest.empty()) ++takes_with_something;
  taken = taken.united(rest);
  raster::Rect expected;
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kAdds; ++i) expected = expected.united(box(t, i));
  EXPECT_EQ(taken, expected);
  EXPECT_EQ(first_adds.load(), takes_with_something.load());
}

TEST(UpdateRegion, AWindowWiderThanTheRegionHoldsIsRefused) {
  testing::headless();
  const WindowParams params = testing::test_params(kMaxClientSide + 1, 1);
  EXPECT_EQ(create_window(params, nullptr), nullptr);
  EXPECT_FALSE(last_error_text().empty());
}

}  // namespace
}  // namespace vesk::desktop
