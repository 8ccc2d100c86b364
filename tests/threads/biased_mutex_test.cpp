// The mutex one thread takes with plain stores: it still excludes every other thread, each side
// sees what the other wrote under it, and the limits of the timed locks hold on both sides.
#include "platform/threads/biased_mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "threads/lock_ways.h"

namespace vesk::threads {
namespace {

using namespace std::chrono_literals;
using testing::kPatience;
using testing::lock_by_way;

// Runs on a thread of its own and says what it returned, or fails the test if it hangs.
template <class Body>
bool on_other_thread(Body body) {
  auto result = std::async(std::launch::async, body);
  if (result.wait_for(kPatience) != std::future_status::ready) {
    ADD_FAILURE() << "the other thread hangs";
    std::abort();  // its lock would outlive the test's mutex
  }
  return result.get();
}

TEST(BiasedMutex, TheFavouredThreadIsTheFirstToAsk) {
  BiasedMutex mutex;
  EXPECT_FALSE(mutex.favours_calling_thread());
  mutex.favour_calling_thread();
  const bool favoured_here = mutex.favours_calling_thread();
  EXPECT_FALSE(on_other_thread([&] {
    mutex.favour_calling_thread();  // too late: changes nothing
    return mutex.favours_calling_thread();
  }));
  EXPECT_EQ(mutex.favours_calling_thread(), favoured_here);
}

// The favoured thread, the threads that claim the lock from it, and the threads that take it
// without any favour at all: every increment of the plain counter is made alone (an atomic count
// of the threads inside says so, and the thread sanitizer checks the same in its build), and
// nothing is lost. Each thread locks by all three ways in turn; holders sometimes sleep.
TEST(BiasedMutex, FavouredAndClaimingThreadsExcludeEachOther) {
  for (const bool favour : {true, false}) {
    SCOPED_TRACE(favour ? "favoured" : "unbiased");
    BiasedMutex mutex;
    if (favour) mutex.favour_calling_thread();
    long counter = 0;
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> others_running{2};
    std::atomic<long> made{0};
    constexpr int kRounds = 2000;
    // The favoured thread goes on until the others are done, so their holds meet its calls.
    const auto run = [&](int t, bool until_others_done) {
      int i = 0;
      for (; i < kRounds || (until_others_done && others_running.load() > 0); ++i) {
        lock_by_way(mutex, i + t);
        if (inside.fetch_add(1, std::memory_order_relaxed) != 0) overlaps.fetch_add(1);
        ++counter;
        if (i % 128 == 0) std::this_thread::sleep_for(20us);  // held while others pile up
        inside.fetch_sub(1, std::memory_order_relaxed);
        mutex.unlock();
      }
      made.fetch_add(i);
    };
    std::vector<std::thread> others;
    for (int t = 1; t <= others_running.load(); ++t) {
      others.emplace_back([&, t] {
        run(t, false);
        others_running.fetch_sub(1);
      });
    }
    run(0, true);
    for (std::thread& th : others) th.join();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(counter, made.load());
  }
}

TEST(BiasedMutex, ClaimWaitsForTheFavouredHolderAndGivesUpAtItsLimit) {
  BiasedMutex mutex;
  mutex.favour_calling_thread();
  mutex.lock();
  EXPECT_FALSE(mutex.try_lock()) << "the holder locked again";
  EXPECT_FALSE(on_other_thread([&] { return mutex.try_lock(); }));
  EXPECT_FALSE(on_other_thread([&] {
    const auto start = std::chrono::steady_clock::now();
    const bool got = mutex.try_lock_for(30ms);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
    return got;
  }));

  // A claimer with a long limit gets the lock once the favoured thread lets go, and sees what it
  // wrote; the favoured thread then waits for the claimer and sees its write.
  int shared = 1;
  std::promise<void> claimer_holds;
  std::promise<void> release_claimer;
  auto claimer = std::async(std::launch::async, [&] {
    if (!mutex.try_lock_for(std::chrono::duration_cast<std::chrono::milliseconds>(kPatience))) {
      return false;
    }
    const bool saw = shared == 2;
    shared = 3;
    claimer_holds.set_value();
    release_claimer.get_future().wait();
    mutex.unlock();
    return saw;
  });
  shared = 2;
  mutex.unlock();
  ASSERT_EQ(claimer_holds.get_future().wait_for(kPatience), std::future_status::ready);
  EXPECT_FALSE(mutex.try_lock()) << "the favoured thread got in beside the claimer";
  EXPECT_FALSE(mutex.try_lock_for(20ms));
  release_claimer.set_value();
  mutex.lock();
  EXPECT_EQ(shared, 3);
  EXPECT_FALSE(mutex.try_lock()) << "the holder locked again";
  mutex.unlock();
  ASSERT_EQ(claimer.wait_for(kPatience), std::future_status::ready);
  EXPECT_TRUE(claimer.get()) << "the claimer did not see the favoured thread's write";
}

// The favoured thread steps back to the usual way while a claimer holds the lock; afterwards it
// is back on the fast way, and a later claim still waits for it.
TEST(BiasedMutex, FavouredThreadReturnsToTheFastWayAfterAClaim) {
  BiasedMutex mutex;
  mutex.favour_calling_thread();
  std::promise<void> claimed;
  std::promise<void> release;
  std::thread claimer([&] {
    mutex.lock();
    claimed.set_value();
    release.get_future().wait();
    mutex.unlock();
  });
  claimed.get_future().wait();
  std::thread releaser([&] {
    std::this_thread::sleep_for(10ms);
    release.set_value();
  });
  mutex.lock();  // waits for the claimer, the usual way
  EXPECT_FALSE(mutex.try_lock()) << "the holder locked again";
  mutex.unlock();
  claimer.join();
  releaser.join();
  for (int i = 0; i < 3; ++i) {
    mutex.lock();
    mutex.unlock();
  }
  mutex.lock();
  EXPECT_FALSE(on_other_thread([&] { return mutex.try_lock_for(10ms); }));
  mutex.unlock();
  EXPECT_TRUE(on_other_thread([&] {
    const bool got = mutex.try_lock();
    if (got) mutex.unlock();
    return got;
  }));
}

}  // namespace
}  // namespace vesk::threads
