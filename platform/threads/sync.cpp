#include "platform/threads/sync.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/desktop/window.h"

namespace vesk::threads {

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

namespace {

// A holder usually lets go within a few hundred nanoseconds (a drawing call); spinning that long
// is cheaper than sleeping on the slow path and being woken.
constexpr int kSpins = 64;

}  // namespace

bool TimedMutex::lock_contended(const std::chrono::steady_clock::time_point* deadline) {
  for (int i = 0; i < kSpins; ++i) {
    if (state_.load(std::memory_order_relaxed) == kFree && try_lock()) return true;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  std::unique_lock lock(mutex_);
  ++waiters_;
  // Marked as waited for under mutex_: an unlock() that sees the mark takes mutex_ before it
  // notifies, so it cannot notify between this look and the wait after it.
  const auto take_if_free = [this] {
    if (state_.exchange(kHeldWithWaiters, std::memory_order_acquire) != kFree) return false;
    --waiters_;
    // Nobody else waits: the next unlock() can take the fast path again. Safe under mutex_,
    // which every waiter holds to mark the state.
    if (waiters_ == 0) state_.store(kHeld, std::memory_order_relaxed);
    return true;
  };
  for (;;) {
    if (take_if_free()) return true;
    if (deadline == nullptr) {
      cv_.wait(lock);
    } else if (cv_.wait_until(lock, *deadline) == std::cv_status::timeout &&
               std::chrono::steady_clock::now() >= *deadline) {
      // One last look, then give up. The state stays marked: the holder's unlock() then only
      // notifies nobody, which is harmless.
      if (take_if_free()) return true;
      --waiters_;
      return false;
    }
  }
}

void TimedMutex::wake_one() {
  // Someone waits (unlock saw the mark). Notified under mutex_, which a waiter marks the state
  // under: the notification cannot fall between its look at the state and its wait.
  std::lock_guard lock(mutex_);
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
    desktop::set_last_error_text(e.code().message());
    return false;
  } catch (const std::bad_alloc&) {
    desktop::set_last_error_text(std::strerror(ENOMEM));
    return false;
  }
  return true;
}

}  // namespace vesk::threads
