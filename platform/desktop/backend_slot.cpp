/*
 * Moves the slot from open through choosing to settled; one caller chooses while others sleep on
 * state_.
 */
#include "platform/desktop/backend_slot.h"

namespace vesk::desktop {

bool BackendSlot::claim() {
  for (;;) {
    int seen = kOpen;
    if (state_.compare_exchange_strong(seen, kChoosing, std::memory_order_acq_rel)) return true;
    if (seen == kSettled) return false;
    // Loops after waking, because a failed choice reopens the slot and this caller may then claim
    // it.
    state_.wait(kChoosing, std::memory_order_acquire);
  }
}

void BackendSlot::settle(Backend* b) {
  // Stored before kSettled, so whoever sees that state also finds the pointer.
  if (b != nullptr) backend_.store(b, std::memory_order_release);
  state_.store(b != nullptr ? kSettled : kOpen, std::memory_order_release);
  state_.notify_all();
}

bool BackendSlot::install(std::unique_ptr<Backend> b) {
  if (!b || !claim()) return false;
  settle(b.release());
  return true;
}

}  // namespace vesk::desktop
