/*
 * Queues one window's input events, merging consecutive mouse moves and counting what overflow
 * drops.
 */
#include "graphics/events/event_queue.h"

#include <climits>

namespace vesk {

void EventQueue::push(const VeskEvent& event) {
  if (event.type == EVENT_MOUSE_MOVE && !events_.empty() &&
      events_.back().type == EVENT_MOUSE_MOVE) {
    events_.back() = event;
    return;
  }
  if (events_.size() >= kCapacity) {
    events_.pop_front();
    // Stops at INT_MAX, where another increment would be signed overflow.
    if (lost_ < INT_MAX) ++lost_;
  }
  events_.push_back(event);
}

std::optional<VeskEvent> EventQueue::pop() {
  if (events_.empty()) return std::nullopt;
  VeskEvent event = events_.front();
  events_.pop_front();
  event.lost = lost_;
  // Each loss is reported once.
  lost_ = 0;
  return event;
}

}  // namespace vesk
