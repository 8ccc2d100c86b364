#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace vesk::desktop {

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

// A mutex whose lock can wait with a time limit. Built on a plain mutex and a condition
// variable rather than std::timed_mutex, whose timed wait the thread sanitizer cannot follow.
// Meets the Lockable requirements, so std::unique_lock and std::lock_guard work with it.
class TimedMutex {
 public:
  void lock();
  bool try_lock();
  bool try_lock_for(std::chrono::milliseconds timeout);
  void unlock();

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool locked_ = false;
};

// Starts a detached thread running `body`. False when the system cannot start one (the error
// text goes to last_error_text()). The id is a small number unique in the process.
bool start_thread(std::function<void()> body, std::uint32_t* thread_id);

}  // namespace vesk::desktop
