#pragma once

#include <atomic>
#include <chrono>

#include "platform/threads/sync.h"

// WebAssembly's compiler knows the builtin but cannot emit it.
#if __has_builtin(__builtin_thread_pointer) && !defined(__wasm__)
#define VESK_THREAD_POINTER_TOKEN 1
#else
#include <pthread.h>
#endif

namespace vesk::threads {

// A mutex that one thread, the favoured one, takes and releases with plain stores: no locked
// instruction, so its lock does not wait for the stores of the drawing before it to drain.
// Every other thread takes the lock the usual way (a TimedMutex) and then pays for both sides:
// it raises a flag, runs a process-wide memory barrier (the membarrier system call), and waits
// until the favoured thread is out. The barrier is what makes the favoured thread's plain
// store-then-load safe: it orders that thread's accesses as a fence would, but only when
// another thread asks. Meant for a lock that one thread takes constantly (the program's drawing
// calls) and others now and then (a paint per frame).
//
// Without membarrier (an old kernel, a sandbox that filters it) nobody is favoured and every
// thread takes the TimedMutex. Meets the Lockable requirements. A hold is released by the
// thread that took it.
class BiasedMutex {
 public:
  // Makes the calling thread the favoured one, once: later calls change nothing. Takes the lock
  // the usual way to do so, so a holder on another thread is never surprised by the change.
  void favour_calling_thread();
  bool favours_calling_thread() const {
    return favoured_.load(std::memory_order_relaxed) == thread_token();
  }

  void lock() {
    if (!(favours_calling_thread() && enter_fast())) lock_slow(nullptr);
  }
  bool try_lock() {
    if (favours_calling_thread()) {
      // Its own hold, either way: false, as a TimedMutex's holder gets.
      if (fast_held_.load(std::memory_order_relaxed) || favoured_holds_inner_) return false;
      if (enter_fast()) return true;
    }
    return try_lock_slow();
  }
  bool try_lock_for(std::chrono::milliseconds timeout) {
    if (favours_calling_thread() && enter_fast()) return true;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    return lock_slow(&deadline);
  }
  // The favoured way alone, for a caller that has another way to go: true when the calling
  // thread is the favoured one and now holds the lock without having waited; false, with
  // nothing held, otherwise. A hold taken so is released with leave_favoured, which is then
  // known to be the right release and looks at nothing.
  bool try_enter_favoured() { return favours_calling_thread() && enter_fast(); }
  void leave_favoured() { fast_held_.store(false, std::memory_order_release); }

  void unlock() {
    // Only the favoured thread ever sets fast_held_, so on that thread it tells which hold this is.
    if (favours_calling_thread() && fast_held_.load(std::memory_order_relaxed)) {
      fast_held_.store(false, std::memory_order_release);
    } else {
      unlock_slow();
    }
  }

 private:
  using Token = const void*;

  static Token thread_token() {
#ifdef VESK_THREAD_POINTER_TOKEN
    return __builtin_thread_pointer();
#else
    return reinterpret_cast<Token>(pthread_self());
#endif
  }

  // The favoured thread's way in: announce, then look for another thread's claim. The compiler
  // keeps the store before the load; the processor may not, which the other side's barrier
  // covers. On a claim it steps back and takes the usual way.
  bool enter_fast() {
    fast_held_.store(true, std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    // Acquire: what the last holder on the usual way wrote is seen (it released the flag).
    if (!claimed_.load(std::memory_order_acquire)) return true;
    fast_held_.store(false, std::memory_order_release);
    return false;
  }

  bool lock_slow(const std::chrono::steady_clock::time_point* deadline);
  bool try_lock_slow();
  void unlock_slow();
  // Holding inner_: claims the lock from the favoured thread, waiting for it to leave until the
  // deadline (none: without limit). False, with the claim withdrawn, on time-out.
  bool claim(const std::chrono::steady_clock::time_point* deadline);

  TimedMutex inner_;  // the usual way; the favoured thread takes it after a claim
  std::atomic<Token> favoured_{nullptr};  // written once, under inner_
  std::atomic<bool> fast_held_{false};    // written by the favoured thread only
  std::atomic<bool> claimed_{false};      // written under inner_
  bool favoured_holds_inner_ = false;     // the favoured thread's own note: it took the usual way
};

}  // namespace vesk::threads
