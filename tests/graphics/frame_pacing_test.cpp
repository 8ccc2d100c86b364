// Time: the frame grid on a clock of the test's own (exact ticks, late frames, rate changes), and
// the real calls on the real clock, checked only for what a loaded machine cannot break.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <thread>
#include <vector>

#include "graphics/time/frame_grid.h"
#include "graphics/time/timing.h"
#include "vesk/graphics.h"

namespace vesk {
namespace {

using Clock = FrameGrid::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// A clock that moves only when the test moves it; sleeping moves it to the wake-up time plus
// the lateness the test chose for that wake-up.
struct FakeClock {
  Clock::time_point now = Clock::time_point(std::chrono::hours(1000));
  nanoseconds oversleep{0};
  std::vector<Clock::time_point> wake_ups;

  double wait(FramePacer& pacer, int fps) {
    return pacer.wait(
        fps, [this] { return now; },
        [this](Clock::time_point until) {
          wake_ups.push_back(until);
          if (until > now) now = until + oversleep;
        });
  }
};

// Tick k of a 60 frames/s grid, exactly: k/60 s in whole nanoseconds, rounded down.
nanoseconds at_60(std::int64_t k) {
  return nanoseconds(k * 1'000'000'000 / 60);
}

TEST(FrameGrid, HundredTwentyFramesThatKeepUpLandOnEveryTick) {
  FakeClock clock;
  FramePacer pacer;
  const Clock::time_point start = clock.now;
  EXPECT_EQ(clock.wait(pacer, 60), 0.0);  // the first call starts the grid and returns at once
  EXPECT_EQ(clock.now, start);
  clock.oversleep = microseconds(300);  // every wake-up a little late, as a real one is
  for (std::int64_t k = 1; k <= 120; ++k) {
    // Each frame's work takes a different time, all shorter than a frame.
    clock.now += microseconds(1000 + (k * 7919) % 15000);
    const double seconds = clock.wait(pacer, 60);
    ASSERT_EQ(pacer.grid().tick(), k) << "a tick was skipped";
    ASSERT_EQ(clock.wake_ups.back(), start + at_60(k)) << "off the grid at frame " << k;
    if (k > 1) EXPECT_NEAR(seconds, 1.0 / 60, 1e-6) << k;
  }
  // No drift: the 120th tick is exactly two seconds from the start.
  EXPECT_EQ(clock.wake_ups.back(), start + std::chrono::seconds(2));
}

struct LateCase {
  const char* name;
  nanoseconds arrival;    // when the frame after tick 10 calls, from the grid's start
  std::int64_t expected;  // the tick it waits for
};

void PrintTo(const LateCase& c, std::ostream* os) {
  *os << c.name;
}

class LateFrame : public ::testing::TestWithParam<LateCase> {};

TEST_P(LateFrame, GoesToTheFirstTickAtOrAfterItAndTheNextFrameToTheTickAfterThat) {
  const LateCase& c = GetParam();
  FakeClock clock;
  FramePacer pacer;
  const Clock::time_point start = clock.now;
  for (int k = 0; k <= 10; ++k) clock.wait(pacer, 60);
  ASSERT_EQ(pacer.grid().tick(), 10);
  clock.now = start + c.arrival;
  clock.wait(pacer, 60);
  EXPECT_EQ(pacer.grid().tick(), c.expected);
  EXPECT_EQ(clock.wake_ups.back(), start + at_60(c.expected));
  EXPECT_GE(clock.now, start + c.arrival);
  // No catch-up burst: the following frame waits a whole tick more.
  clock.wait(pacer, 60);
  EXPECT_EQ(pacer.grid().tick(), c.expected + 1);
  EXPECT_EQ(clock.wake_ups.back(), start + at_60(c.expected + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Arrivals, LateFrame,
    ::testing::Values(LateCase{"early", at_60(10) + microseconds(5), 11},
                      LateCase{"exactly_on_the_next_tick", at_60(11), 11},
                      LateCase{"just_after_it", at_60(11) + nanoseconds(1), 12},
                      LateCase{"two_and_a_half_frames_late", at_60(13) + at_60(1) / 2, 14},
                      LateCase{"a_minute_late", std::chrono::seconds(70), 4200},
                      LateCase{"a_year_late", std::chrono::hours(24 * 365) + nanoseconds(1),
                               std::int64_t{60} * 3600 * 24 * 365 + 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameGrid, AnotherRateRestartsTheGridAtThatCall) {
  FakeClock clock;
  FramePacer pacer;
  clock.wait(pacer, 60);
  clock.now += milliseconds(5);
  clock.wait(pacer, 60);
  ASSERT_EQ(pacer.grid().tick(), 1);
  clock.now += milliseconds(3);
  const Clock::time_point restart = clock.now;
  // Returns at once, with the time since the previous return.
  const double seconds = clock.wait(pacer, 25);
  EXPECT_EQ(clock.now, restart);
  EXPECT_EQ(pacer.grid().tick(), 0);
  EXPECT_EQ(pacer.grid().start(), restart);
  EXPECT_NEAR(seconds, 0.003, 1e-9);
  clock.wait(pacer, 25);
  EXPECT_EQ(clock.wake_ups.back(), restart + milliseconds(40));
}

TEST(FrameGrid, NoRateReturnsZeroAndLeavesTheGridAlone) {
  FakeClock clock;
  FramePacer pacer;
  clock.wait(pacer, 30);
  clock.now += milliseconds(10);
  clock.wait(pacer, 30);
  const std::size_t wake_ups = clock.wake_ups.size();
  for (int fps : {0, -1, INT32_MIN}) EXPECT_EQ(clock.wait(pacer, fps), 0.0);
  EXPECT_EQ(clock.wake_ups.size(), wake_ups);  // no sleep at all
  EXPECT_EQ(pacer.grid().tick(), 1);
  clock.wait(pacer, 30);
  EXPECT_EQ(pacer.grid().tick(), 2);
}

TEST(FrameGrid, TickTimesStayExactForHugeIndicesAndRates) {
  FakeClock clock;
  FramePacer pacer;
  clock.wait(pacer, INT32_MAX);
  const Clock::time_point start = pacer.grid().start();
  EXPECT_EQ(pacer.grid().tick_time(std::int64_t{INT32_MAX} * 1'000'000),
            start + std::chrono::seconds(1'000'000));
  FramePacer slow;
  clock.wait(slow, 1);
  EXPECT_EQ(slow.grid().tick_time(std::int64_t{1} << 32),
            slow.grid().start() + std::chrono::seconds(std::int64_t{1} << 32));
}

// The real call on the real clock: every frame returns at or after its tick (never early), and
// a tick is skipped only when its call came after it. Nothing here depends on how busy the
// machine is.
TEST(WaitFrame, HundredTwentyRealFramesLandOnTheGrid) {
  std::thread([] {
    EXPECT_EQ(wait_frame(60), 0.0);
    const FrameGrid& grid = this_thread_frame_pacer().grid();
    ASSERT_EQ(grid.tick(), 0);
    const Clock::time_point first_return = Clock::now();
    Clock::time_point last_return = first_return;
    double total = 0;
    for (int i = 1; i <= 120; ++i) {
      const std::int64_t before = grid.tick();
      const double seconds = wait_frame(60);
      const Clock::time_point returned = Clock::now();
      total += seconds;
      ASSERT_GE(returned, grid.tick_time(grid.tick())) << "returned before its tick";
      if (grid.called_at() <= grid.tick_time(before + 1)) {
        ASSERT_EQ(grid.tick(), before + 1) << "frame " << i << " skipped a tick it was in time for";
      } else {
        ASSERT_GT(grid.tick(), before + 1);
        ASSERT_LT(grid.tick_time(grid.tick() - 1), grid.called_at()) << "waited a tick too long";
      }
      EXPECT_GT(seconds, 0.0);
      last_return = returned;
    }
    // The seconds returned add up to the time between the first return and the last, which lie
    // between the grid's start and the test's own readings of the clock.
    const auto seconds_between = [](Clock::time_point from, Clock::time_point to) {
      return std::chrono::duration<double>(to - from).count();
    };
    EXPECT_LE(total, seconds_between(grid.start(), last_return) + 1e-9);
    EXPECT_GE(total, seconds_between(first_return, grid.tick_time(grid.tick())) - 1e-9);
  }).join();
}

TEST(WaitFrame, EachThreadHasItsOwnGrid) {
  wait_frame(50);
  const Clock::time_point mine = this_thread_frame_pacer().grid().start();
  std::thread([&] {
    EXPECT_EQ(wait_frame(20), 0.0);  // the first call on this thread, whatever others did
    EXPECT_NE(this_thread_frame_pacer().grid().start(), mine);
  }).join();
  EXPECT_EQ(this_thread_frame_pacer().grid().start(), mine);
}

TEST(Ticks, CountMillisecondsOfTheMonotonicClock) {
  const Clock::time_point clock_before = Clock::now();
  const std::uint32_t before = get_ticks_ms();
  delay_ms(30);
  const std::uint32_t after = get_ticks_ms();
  const Clock::time_point clock_after = Clock::now();
  const auto waited = std::chrono::duration_cast<milliseconds>(clock_after - clock_before).count();
  // delay_ms never returns early; the ticks move as the clock does (1 ms of rounding each way).
  EXPECT_GE(waited, 30);
  EXPECT_GE(static_cast<std::uint32_t>(after - before), 29u);
  EXPECT_LE(static_cast<std::int64_t>(after - before), waited + 1);
}

TEST(Ticks, DelayOfNothingReturnsAtOnce) {
  // A negative delay taken as a huge unsigned one would sleep for weeks; the bound is generous.
  const Clock::time_point before = Clock::now();
  for (int ms : {0, -1, INT32_MIN}) delay_ms(ms);
  EXPECT_LT(Clock::now() - before, std::chrono::seconds(5));
}

}  // namespace
}  // namespace vesk
