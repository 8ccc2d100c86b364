#pragma once

#include <atomic>
#include <memory>

#include "platform/desktop/backend.h"

namespace vesk::desktop {

// Where a process keeps its one backend: installed by the program before first use, or chosen
// by the first caller that needs one. The choice may take seconds (the displays' probe, the
// toolkit thread's start) and is made with no lock held: other callers wait for its outcome on
// an atomic, and then all of them get the one backend. Constant-initialised and trivially
// destructible, so usable from any thread at any time, exit() included; what it holds is never
// freed.
class BackendSlot {
 public:
  constexpr BackendSlot() = default;
  BackendSlot(const BackendSlot&) = delete;
  BackendSlot& operator=(const BackendSlot&) = delete;

  // The backend, choosing it with `choose()` (returning std::unique_ptr<Backend>, never null)
  // when there is none yet. Should `choose` throw, nothing is kept and the next caller chooses.
  template <class Choose>
  Backend& get(Choose&& choose) {
    for (;;) {
      if (Backend* b = backend_.load(std::memory_order_acquire)) return *b;
      if (claim()) break;
    }
    Backend* chosen = nullptr;
    try {
      chosen = choose().release();
    } catch (...) {
      settle(nullptr);
      throw;
    }
    settle(chosen);
    return *chosen;
  }

  // Keeps `b` unless a backend is kept already or being chosen (then waits for the choice);
  // true when `b` was kept.
  bool install(std::unique_ptr<Backend> b);

  // The backend kept so far, or null; never waits and never chooses.
  Backend* installed() const { return backend_.load(std::memory_order_acquire); }

 private:
  enum State : int { kOpen, kChoosing, kSettled };

  // True when this caller is to choose; false once the slot has settled (another caller's
  // choice, after waiting for it).
  bool claim();
  // Ends a choice: keeps `b`, or with null opens the slot again.
  void settle(Backend* b);

  std::atomic<int> state_{kOpen};
  std::atomic<Backend*> backend_{nullptr};
};

}  // namespace vesk::desktop
