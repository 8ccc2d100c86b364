#include "platform/threads/sync.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "threads/lock_ways.h"

namespace vesk::threads {
namespace {

using namespace std::chrono_literals;
using testing::kPatience;
using testing::lock_by_way;

TEST(AutoResetEvent, SeveralSetsBeforeAWaitShowAsOne) {
  AutoResetEvent event;
  event.set();
  event.set();
  event.set();
  EXPECT_TRUE(event.wait_for(0ms));
  EXPECT_FALSE(event.wait_for(0ms));
}

TEST(AutoResetEvent, WaitForTimesOutWhenNotSet) {
  AutoResetEvent event;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(event.wait_for(30ms));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
}

TEST(AutoResetEvent, SetOnAnotherThreadWakesTheWaiter) {
  AutoResetEvent event;
  AutoResetEvent back;
  std::thread other([&] {
    event.set();
    EXPECT_TRUE(back.wait_for(kPatience));
  });
  event.wait();
  back.set();
  other.join();
  EXPECT_FALSE(event.wait_for(0ms));  // the wait reset it
}

TEST(TimedMutex, TimedLockWaitsForTheHolderAndGivesUpAfterItsLimit) {
  TimedMutex mutex;
  mutex.lock();
  EXPECT_FALSE(mutex.try_lock());
  std::promise<bool> timed_out;
  std::thread other([&] { timed_out.set_value(!mutex.try_lock_for(20ms)); });
  auto result = timed_out.get_future();
  ASSERT_EQ(result.wait_for(kPatience), std::future_status::ready);
  EXPECT_TRUE(result.get());
  other.join();

  // A waiter with a long limit gets the mutex as soon as the holder lets go.
  std::promise<bool> acquired;
  std::thread waiter([&] {
    acquired.set_value(
        mutex.try_lock_for(std::chrono::duration_cast<std::chrono::milliseconds>(kPatience)));
    mutex.unlock();
  });
  mutex.unlock();
  auto got = acquired.get_future();
  ASSERT_EQ(got.wait_for(kPatience), std::future_status::ready);
  EXPECT_TRUE(got.get());
  waiter.join();
  std::unique_lock lock(mutex);  // free again, and usable with the standard locks
  EXPECT_TRUE(lock.owns_lock());
}

// Threads that lock by each of the three ways in turn, with the holder often preempted: every
// increment of the plain counter happens under the mutex (the thread sanitizer checks the same
// in its build), and a lock handed over while others wait is never lost.
TEST(TimedMutex, ContendedLockingExcludesAndHandsOver) {
  TimedMutex mutex;
  long counter = 0;
  constexpr int kThreads = 4;
  constexpr int kRounds = 20000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        lock_by_way(mutex, i + t);
        ++counter;
        if (i % 512 == 0) std::this_thread::yield();  // held while others pile up
        mutex.unlock();
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(counter, long{kThreads} * kRounds);
}

// A waiter that gave up leaves no trace: the next holders take and release the mutex as before.
TEST(TimedMutex, WaiterThatGaveUpLeavesTheMutexUsable) {
  TimedMutex mutex;
  mutex.lock();
  std::thread gave_up([&] { EXPECT_FALSE(mutex.try_lock_for(10ms)); });
  gave_up.join();
  mutex.unlock();
  EXPECT_TRUE(mutex.try_lock());
  auto other = std::async(std::launch::async, [&] {
    mutex.lock();
    mutex.unlock();
    return true;
  });
  std::this_thread::sleep_for(1ms);  // give it a chance to wait; the outcome does not depend on it
  mutex.unlock();
  ASSERT_EQ(other.wait_for(kPatience), std::future_status::ready);
  EXPECT_TRUE(other.get());
  EXPECT_TRUE(mutex.try_lock());
  mutex.unlock();
}

TEST(StartThread, RunsTheBodyAndHandsOutDistinctIds) {
  // Shared with the detached threads, which may still be leaving set_value when the test ends.
  std::vector<std::shared_ptr<std::promise<std::thread::id>>> ran;
  std::set<std::uint32_t> ids;
  std::uint32_t previous = 0;  // ids start at 1
  for (int i = 0; i < 3; ++i) {
    auto promise = ran.emplace_back(std::make_shared<std::promise<std::thread::id>>());
    std::uint32_t id = 0;
    ASSERT_TRUE(start_thread([promise] { promise->set_value(std::this_thread::get_id()); }, &id));
    EXPECT_GT(id, previous);
    previous = id;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), ran.size());
  for (auto& promise : ran) {
    auto future = promise->get_future();
    ASSERT_EQ(future.wait_for(kPatience), std::future_status::ready);
    EXPECT_NE(future.get(), std::this_thread::get_id());
  }
}

}  // namespace
}  // namespace vesk::threads
