#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace vesk::threads {

// An event that a successful wait resets: several set() calls before a wait show as one.
// set() touches nothing of the event once a waiter can see it set, so the waiter may free it
// as soon as its wait returns.
class AutoResetEvent {
 public:
  void set();
  // True when the event was set within the timeout (and is now reset).
  bool wait_for(std::chrono::milliseconds timeout);
  void wait();

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool signalled_ = false;
};

// A mutex whose lock can wait with a time limit. Taking a free mutex and releasing one nobody
// waits for is one atomic operation each: no system call, no clock. Only a contended lock goes
// to the slow path, a plain mutex and condition variable (rather than std::timed_mutex, whose
// timed wait the thread sanitizer cannot follow), and reads the clock for its deadline.
// Meets the Lockable requirements, so std::unique_lock and std::lock_guard work with it.
// The fast paths are inline: a drawing call takes and releases the lock once each.
class TimedMutex {
 public:
  void lock() {
    if (!try_lock()) lock_contended(nullptr);
  }
  bool try_lock() {
    int expected = kFree;
    return state_.compare_exchange_strong(expected, kHeld, std::memory_order_acquire,
                                          std::memory_order_relaxed);
  }
  bool try_lock_for(std::chrono::milliseconds timeout) {
    if (try_lock()) return true;  // no clock for a free mutex
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    return lock_contended(&deadline);
  }
  bool try_lock_until(std::chrono::steady_clock::time_point deadline) {
    return try_lock() || lock_contended(&deadline);
  }
  void unlock() {
    if (state_.exchange(kFree, std::memory_order_release) != kHeld) wake_one();
  }

 private:
  enum : int { kFree = 0, kHeld = 1, kHeldWithWaiters = 2 };
  bool lock_contended(const std::chrono::steady_clock::time_point* deadline);
  void wake_one();

  std::atomic<int> state_{kFree};
  std::mutex mutex_;  // guards waiters_; waiters sleep on cv_ with it
  std::condition_variable cv_;
  int waiters_ = 0;
};

// Starts a detached thread running `body`. False when the system cannot start one (the error
// text goes to last_error_text()). The id is a small number unique in the process.
bool start_thread(std::function<void()> body, std::uint32_t* thread_id);

}  // namespace vesk::threads
