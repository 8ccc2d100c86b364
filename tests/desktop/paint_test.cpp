#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "desktop/headless_environment.h"
#include "desktop/window_thread.h"
#include "platform/desktop/queue.h"
#include "platform/desktop/window_state.h"
#include "support/eventually.h"

namespace vesk::desktop {
namespace {

using testing::Gate;
using testing::headless;
using testing::kPatience;
using testing::kTestMessage;
using testing::owner_idle_for_a_frame;
using testing::ScopedWindow;
using testing::test_params;
using testing::WindowThread;

// A window thread whose procedure paints each update rectangle in `colour` and keeps the
// rectangles it was given.
class PaintingWindow {
 public:
  PaintingWindow()
      : thread_(test_params(640, 480), [this](Window* w, unsigned message, WParam, LParam) {
          if (message != WM_PAINT) return std::optional<Result>{};
          paints_begun.fetch_add(1);
          const PaintContext paint = w->begin_paint();
          const Rect r = paint.rect.intersected(paint.screen->bounds());
          for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) paint.screen->set(x, y, colour.load());
          {
            std::lock_guard lock(mutex_);
            painted_.push_back(paint.rect);
            paint_times_.push_back(std::chrono::steady_clock::now());
          }
          w->end_paint(paint);
          return std::optional<Result>(0);
        }) {}

  WindowThread& thread() { return thread_; }
  Window* window() { return thread_.window(); }
  std::vector<Rect> painted() {
    std::lock_guard lock(mutex_);
    return painted_;
  }

  std::vector<std::chrono::steady_clock::time_point> paint_times() {
    std::lock_guard lock(mutex_);
    return paint_times_;
  }

  std::atomic<raster::Pixel> colour{0};
  // WM_PAINT messages the procedure has taken, counted before it asks for the screen.
  std::atomic<int> paints_begun{0};

 private:
  std::mutex mutex_;
  std::vector<Rect> painted_;
  std::vector<std::chrono::steady_clock::time_point> paint_times_;
  WindowThread thread_;  // last: its thread ends before the members it uses go
};

TEST(Paint, ShownWindowPaintsItsWholeClientAreaOnce) {
  PaintingWindow p;
  EXPECT_EQ(p.painted(), (std::vector<Rect>{{0, 0, 640, 480}}));
  EXPECT_TRUE(headless().visible(*p.window()));
}

TEST(Paint, ManyInvalidationsBeforeAPaintGiveOnePaintOfTheirUnion) {
  PaintingWindow p;
  ASSERT_TRUE(p.thread().hold());
  Rect expected;
  for (int i = 0; i < 100000; ++i) {
    const Rect r{i % 500 + 20, (i * 7) % 300 + 10, i % 500 + 23, (i * 7) % 300 + 12};
    expected = expected.united(r);
  }
  std::thread invalidator([&] {
    for (int i = 0; i < 100000; ++i)
      p.window()->invalidate(
          Rect{i % 500 + 20, (i * 7) % 300 + 10, i % 500 + 23, (i * 7) % 300 + 12});
  });
  invalidator.join();
  EXPECT_EQ(p.window()->update_region(), expected);
  p.thread().release();
  ASSERT_TRUE(p.window()->wait_until_painted(kPatience));
  ASSERT_TRUE(p.thread().sync());
  EXPECT_EQ(p.painted(), (std::vector<Rect>{{0, 0, 640, 480}, expected}));
}

// A window invalidated without pause paints at a frame's cadence, not at every invalidation:
// from the second paint of the stream on, paints keep to a grid a frame apart (a busy machine
// only spreads them further), and the last invalidation is painted all the same.
TEST(Paint, StreamOfInvalidationsPaintsAtTheFrameCadence) {
  PaintingWindow p;
  ASSERT_TRUE(p.window()->wait_until_painted(kPatience));
  const std::size_t first = p.paint_times().size();
  const auto end = std::chrono::steady_clock::now() + 10 * kFrameInterval;
  int added = 0;
  while (std::chrono::steady_clock::now() < end || added < 1000) {
    p.window()->invalidate(Rect{added % 600, 5, added % 600 + 3, 9});
    ++added;
  }
  p.window()->invalidate(Rect{630, 470, 640, 480});
  ASSERT_TRUE(p.window()->wait_until_painted(kPatience));
  ASSERT_TRUE(p.thread().sync());
  const auto times = p.paint_times();
  ASSERT_GT(times.size(), first);
  // The paint asked for by the wait above may come early; every one before it kept the cadence.
  for (std::size_t i = first + 2; i + 1 < times.size(); ++i)
    EXPECT_GT(times[i] - times[first + 1], static_cast<int>(i - first - 2) * kFrameInterval)
        << "paint " << i;
  EXPECT_LT(times.size() - first, static_cast<std::size_t>(added));
  EXPECT_TRUE(p.painted().back().contains(Point{635, 475}));
}

TEST(Paint, InvalidationIsCutToTheClientArea) {
  struct Case {
    std::optional<Rect> added;
    Rect region;
  };
  const Case cases[] = {
      {Rect{10, 10, 20, 20}, {10, 10, 20, 20}},
      {Rect{-5, -5, 10, 10}, {0, 0, 10, 10}},
      {Rect{90, 40, 200, 200}, {90, 40, 100, 50}},
      {Rect{100, 0, 120, 10}, {}},  // right of the client area
      {Rect{0, -10, 10, 0}, {}},    // above it
      {Rect{5, 5, 5, 9}, {}},       // no width
      {Rect{20, 20, 10, 10}, {}},   // inverted
      {Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 100, 50}},
      {std::nullopt, {0, 0, 100, 50}},
  };
  ScopedWindow w(test_params(100, 50));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.added ? ::testing::PrintToString(*c.added) : "whole");
    w->invalidate(c.added);
    EXPECT_EQ(w->update_region(), c.region);
    const PaintContext paint = w->begin_paint();
    EXPECT_EQ(paint.rect, c.region);
    EXPECT_EQ(paint.screen, &w->screen());
    EXPECT_TRUE(w->update_region().empty());
    w->end_paint(paint);
  }
}

TEST(Paint, RegionIsTheBoundingRectangleOfEverythingAdded) {
  ScopedWindow w(test_params(100, 50));
  w->invalidate(Rect{0, 0, 10, 10});
  w->invalidate(Rect{50, 20, 60, 30});
  w->invalidate(Rect{200, 200, 300, 300});  // outside: no effect
  EXPECT_EQ(w->update_region(), (Rect{0, 0, 60, 30}));
}

TEST(Paint, PaintComesAfterThePostedMessages) {
  PaintingWindow p;
  ASSERT_TRUE(p.thread().hold());
  p.window()->invalidate(Rect{0, 0, 1, 1});
  post_message(p.window(), kTestMessage + 1, 0, 0);
  post_message(p.window(), kTestMessage + 2, 0, 0);
  p.thread().release();
  ASSERT_TRUE(p.window()->wait_until_painted(kPatience));
  ASSERT_TRUE(p.thread().sync());
  const std::vector<unsigned> expected = {WM_PAINT,  // the first one, of show_window
                                          WindowThread::kHold,
                                          kTestMessage + 1,
                                          kTestMessage + 2,
                                          WM_PAINT,
                                          WindowThread::kSync};
  EXPECT_EQ(p.thread().seen_numbers(), expected);
}

TEST(Paint, ScreenHoldsWhatTheProcedurePainted) {
  PaintingWindow p;
  p.colour = 0x123456;
  p.window()->invalidate(Rect{10, 20, 30, 40});
  ASSERT_TRUE(p.window()->wait_until_painted(kPatience));
  const raster::Bitmap& screen = p.window()->screen();
  EXPECT_EQ(screen.at(10, 20), 0x123456u);
  EXPECT_EQ(screen.at(29, 39), 0x123456u);
  EXPECT_EQ(screen.at(9, 20), 0u);
  EXPECT_EQ(screen.at(30, 39), 0u);
  EXPECT_EQ(screen.at(29, 40), 0u);
}

TEST(Paint, ADueFrameIsPaintedByTheThreadThatAsksOnePaintAtATime) {
  PaintingWindow p;
  ASSERT_TRUE(p.window()->wait_until_painted(kPatience));
  // Within the frame that paint began in, none is due. A loaded machine may be past that frame
  // before it asks again: then it tries again, and the test is skipped if it never manages.
  std::optional<PaintContext> paint;
  bool asked_in_time = false;
  for (int attempt = 0; attempt < 20 && !asked_in_time; ++attempt) {
    if (paint) p.window()->end_paint(*paint);
    ASSERT_TRUE(owner_idle_for_a_frame(*p.window()));
    const auto start = std::chrono::steady_clock::now();
    paint = p.window()->begin_paint_if_due();
    ASSERT_TRUE(paint.has_value());
    EXPECT_TRUE(paint->rect.empty());
    EXPECT_EQ(paint->screen, &p.window()->screen());
    const bool early = p.window()->begin_paint_if_due().has_value();
    asked_in_time = std::chrono::steady_clock::now() - start < kFrameInterval;
    if (asked_in_time) EXPECT_FALSE(early);
  }
  if (!asked_in_time) {
    p.window()->end_paint(*paint);
    GTEST_SKIP() << "never asked again within one frame: the machine is too loaded";
  }
  // A frame later one is due, but this one is still in progress.
  std::this_thread::sleep_for(kFrameInterval + std::chrono::milliseconds(4));
  EXPECT_FALSE(p.window()->begin_paint_if_due().has_value());
  p.window()->end_paint(*paint);
  const std::optional<PaintContext> next = p.window()->begin_paint_if_due();
  ASSERT_TRUE(next.has_value());
  p.window()->end_paint(*next);
}

TEST(Paint, AnOwnerBusyInAHandlerPaintsItsOwnWindow) {
  PaintingWindow p;
  ASSERT_TRUE(p.window()->wait_until_painted(kPatience));
  ASSERT_TRUE(p.thread().hold());
  std::this_thread::sleep_for(kFrameInterval + std::chrono::milliseconds(4));
  p.window()->invalidate(Rect{5, 6, 7, 8});
  EXPECT_FALSE(p.window()->begin_paint_if_due().has_value());
  EXPECT_EQ(p.window()->update_region(), (Rect{5, 6, 7, 8}));
  p.thread().release();
  ASSERT_TRUE(p.window()->wait_until_painted(kPatience));
  EXPECT_EQ(p.painted().back(), (Rect{5, 6, 7, 8}));
}

// The owner's paint waits while another thread's paint owns the screen, and then paints what
// was asked for meanwhile.
TEST(Paint, TheOwnersPaintWaitsForAPaintInProgressOnAnotherThread) {
  PaintingWindow p;
  ASSERT_TRUE(p.window()->wait_until_painted(kPatience));
  ASSERT_TRUE(owner_idle_for_a_frame(*p.window()));
  const std::optional<PaintContext> paint = p.window()->begin_paint_if_due();
  ASSERT_TRUE(paint.has_value());
  const std::size_t painted_before = p.painted().size();
  const int begun_before = p.paints_begun.load();
  p.window()->invalidate(Rect{10, 10, 20, 20});
  // The owner's paint has begun: were it not to wait, it would be done within moments.
  ASSERT_TRUE(test::eventually([&] { return p.paints_begun.load() > begun_before; }, kPatience));
  std::this_thread::sleep_for(2 * kFrameInterval);
  EXPECT_EQ(p.painted().size(), painted_before);
  p.window()->end_paint(*paint);
  ASSERT_TRUE(p.window()->wait_until_painted(kPatience));
  ASSERT_TRUE(p.thread().sync());
  ASSERT_EQ(p.painted().size(), painted_before + 1);
  EXPECT_EQ(p.painted().back(), (Rect{10, 10, 20, 20}));
}

// A window destroyed while another thread paints it keeps its screen and its window system's
// window until that paint has been shown.
TEST(Paint, DestroyWaitsForAPaintInProgressOnAnotherThread) {
  ScopedWindow w(test_params(40, 30));
  show_window(w.get());
  Gate painting;
  bool screen_kept = false;
  bool still_visible = false;
  bool destroy_began = false;
  std::thread painter([&] {
    const PaintContext paint = w->begin_paint();
    painting.open();
    // The window dies first in destroy_window; were it not to wait for this paint, the screen
    // and the window system's window would go within moments.
    destroy_began = test::eventually([&] { return !w->alive(); }, kPatience);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    screen_kept = !w->screen().empty();
    still_visible = headless().visible(*w.get());
    w->end_paint(paint);
  });
  ASSERT_TRUE(painting.wait());
  destroy_window(w.get());
  painter.join();
  ASSERT_TRUE(destroy_began);
  EXPECT_TRUE(screen_kept);
  EXPECT_TRUE(still_visible);
  EXPECT_FALSE(headless().visible(*w.get()));
  EXPECT_TRUE(w->screen().empty());
}

TEST(Paint, WaitUntilPaintedTimesOutWhileTheOwnerIsBusy) {
  PaintingWindow p;
  ASSERT_TRUE(p.thread().hold());
  p.window()->invalidate(Rect{0, 0, 5, 5});
  EXPECT_FALSE(p.window()->wait_until_painted(std::chrono::milliseconds(50)));
  p.thread().release();
  EXPECT_TRUE(p.window()->wait_until_painted(kPatience));
}

// Counts its paints in the int its user-data slot points to.
Result count_paints(Window* w, unsigned message, WParam wparam, LParam lparam) {
  if (message == WM_PAINT) ++*static_cast<int*>(w->user_data());
  return default_window_procedure(w, message, wparam, lparam);
}

TEST(Paint, UpdateWindowPaintsAtOnceOnlyWhenSomethingIsInvalid) {
  int paints = 0;
  ScopedWindow w(test_params(20, 20), count_paints);
  w->set_user_data(&paints);
  update_window(w.get());
  EXPECT_EQ(paints, 0);
  w->invalidate(Rect{0, 0, 5, 5});
  update_window(w.get());  // no loop runs here: only a direct call paints
  EXPECT_EQ(paints, 1);
  EXPECT_TRUE(w->update_region().empty());
}

TEST(Paint, SizesOfZeroOrLessGiveAnEmptyScreen) {
  for (auto [width, height] : {std::pair{0, 0}, {-5, 10}, {10, -1}, {INT_MIN, INT_MIN}}) {
    SCOPED_TRACE(::testing::Message() << width << " x " << height);
    ScopedWindow w(test_params(width, height));
    ASSERT_NE(w.get(), nullptr);
    EXPECT_TRUE(w->screen().empty());
    show_window(w.get());
    w->invalidate(std::nullopt);
    EXPECT_TRUE(w->update_region().empty());
    const PaintContext paint = w->begin_paint();
    EXPECT_TRUE(paint.rect.empty());
    w->end_paint(paint);
  }
}

TEST(Paint, ScreenTooLargeForMemoryFailsTheCreation) {
  set_last_error_text({});
  EXPECT_EQ(create_window(test_params(INT_MAX, INT_MAX), nullptr), nullptr);
  EXPECT_FALSE(last_error_text().empty());
}

TEST(Paint, DestroyedWindowReleasesItsScreenAndTakesNoInvalidation) {
  Window* w = create_window(test_params(30, 30), nullptr);
  ASSERT_NE(w, nullptr);
  show_window(w);
  EXPECT_TRUE(headless().visible(*w));
  destroy_window(w);
  EXPECT_FALSE(headless().visible(*w));
  EXPECT_TRUE(w->screen().empty());
  EXPECT_TRUE(w->update_region().empty());  // the paint show_window asked for is dropped
  w->invalidate(Rect{0, 0, 5, 5});
  EXPECT_TRUE(w->update_region().empty());
  EXPECT_TRUE(w->wait_until_painted(std::chrono::milliseconds(0)));
  destroy_window(w);  // twice is harmless
}

}  // namespace
}  // namespace vesk::desktop
