#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "vesk/graphics.h"

namespace vesk {

// One window's stream of events, oldest first, bounded: a program that never reads it costs a
// fixed amount of memory however long the window lives. Not locked: the window's input lock
// guards it.
class EventQueue {
 public:
  static constexpr std::size_t kCapacity = 4096;

  // Appends an event. A move right behind a move not yet read replaces it (the latest position
  // is what a reader wants, and a fast mouse would otherwise fill the stream); when the stream
  // is full the oldest event goes and is counted for the next one read.
  void push(const VeskEvent& event);
  // The oldest event, its `lost` the events dropped since the previous one read; nullopt when
  // none is queued.
  std::optional<VeskEvent> pop();

  bool empty() const { return events_.empty(); }
  std::size_t size() const { return events_.size(); }

 private:
  std::deque<VeskEvent> events_;
  // Dropped since the last pop, not yet told to a reader.
  int lost_ = 0;
};

}  // namespace vesk
