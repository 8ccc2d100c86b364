#include "platform/desktop/sync.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/desktop/window.h"

namespace vesk::desktop {

void AutoResetEvent::set() {
  // Notified under the lock: a waiter cannot return (and its owner free the event) before
  // set() is done with the condition variable.
  std::lock_guard lock(mutex_);
  signalled_ = true;
  cv_.notify_one();
}

bool AutoResetEvent::wait_for(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!cv_.wait_for(lock, timeout, [this] { return signalled_; })) return false;
  signalled_ = false;
  return true;
}

void AutoResetEvent::wait() {
  std::unique_lock lock(mutex_);
  cv_.wait(lock, [this] { return signalled_; });
  signalled_ = false;
}

void TimedMutex::lock() {
  std::unique_lock lock(mutex_);
  cv_.wait(lock, [this] { return !locked_; });
  locked_ = true;
}

bool TimedMutex::try_lock() {
  std::lock_guard lock(mutex_);
  if (locked_) return false;
  locked_ = true;
  return true;
}

bool TimedMutex::try_lock_for(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!cv_.wait_for(lock, timeout, [this] { return !locked_; })) return false;
  locked_ = true;
  return true;
}

void TimedMutex::unlock() {
  // Notified under the lock, as AutoResetEvent::set: the next owner cannot take the mutex (and
  // free the record that holds it) before unlock() is done with the condition variable.
  std::lock_guard lock(mutex_);
  locked_ = false;
  cv_.notify_one();
}

bool start_thread(std::function<void()> body, std::uint32_t* thread_id) {
  static std::atomic<std::uint32_t> next_id{1};
  const std::uint32_t id = next_id.fetch_add(1, std::memory_order_relaxed);
  // Stored before the thread runs, so a body that reads it through the caller sees it set.
  if (thread_id) *thread_id = id;
  try {
    std::thread(std::move(body)).detach();
  } catch (const std::system_error& e) {
    set_last_error_text(e.code().message());
    return false;
  } catch (const std::bad_alloc&) {
    set_last_error_text(std::strerror(ENOMEM));
    return false;
  }
  return true;
}

}  // namespace vesk::desktop
