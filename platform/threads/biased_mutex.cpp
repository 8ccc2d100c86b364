#include "platform/threads/biased_mutex.h"

#ifdef __linux__
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <mutex>
#include <thread>

namespace vesk::threads {
namespace {

// Registered once per process; a kernel or sandbox without the call, or a system without it
// (WebAssembly), leaves every mutex unbiased.
bool barrier_available() {
#ifdef __linux__
  static const bool available =
      syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
  return available;
#else
  return false;
#endif
}

// Every running thread of the process passes a full memory barrier before this returns.
void barrier_on_all_threads() {
#ifdef __linux__
  syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0);
#endif
}

// A favoured holder usually leaves within a drawing call; spin that long before sleeping.
constexpr int kSpins = 256;

}  // namespace

void BiasedMutex::favour_calling_thread() {
  if (!barrier_available()) return;
  // Nobody is favoured yet, so nobody is inside on the fast way; holding inner_ keeps out anyone
  // on the usual way while the choice is made.
  const std::lock_guard lock(inner_);
  if (favoured_.load(std::memory_order_relaxed) == nullptr) {
    favoured_.store(thread_token(), std::memory_order_relaxed);
  }
}

bool BiasedMutex::lock_slow(const std::chrono::steady_clock::time_point* deadline) {
  if (deadline == nullptr) {
    inner_.lock();
  } else if (!inner_.try_lock_until(*deadline)) {
    return false;
  }
  if (claim(deadline)) return true;
  inner_.unlock();
  return false;
}

bool BiasedMutex::try_lock_slow() {
  if (!inner_.try_lock()) return false;
  const auto now = std::chrono::steady_clock::now();
  if (claim(&now)) return true;
  inner_.unlock();
  return false;
}

bool BiasedMutex::claim(const std::chrono::steady_clock::time_point* deadline) {
  const Token favoured = favoured_.load(std::memory_order_relaxed);
  if (favoured == nullptr) return true;  // nobody to wait for
  if (favoured == thread_token()) {
    // The favoured thread itself, stepped back from the fast way: it is not inside.
    favoured_holds_inner_ = true;
    return true;
  }
  claimed_.store(true, std::memory_order_relaxed);
  // After this, either the favoured thread's flag is seen here or the claim is seen there.
  barrier_on_all_threads();
  for (int i = 0; fast_held_.load(std::memory_order_acquire); ++i) {
    if (i < kSpins) {
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
      continue;
    }
    if (deadline != nullptr && std::chrono::steady_clock::now() >= *deadline) {
      claimed_.store(false, std::memory_order_release);
      return false;
    }
    // A long drawing (a flood fill, a large polygon): the favoured thread steps back at its
    // next call.
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return true;
}

void BiasedMutex::unlock_slow() {
  if (favours_calling_thread()) favoured_holds_inner_ = false;
  // Release: the favoured thread's next fast look at the flag sees what this hold wrote.
  claimed_.store(false, std::memory_order_release);
  inner_.unlock();
}

}  // namespace vesk::threads
