#pragma once

// Input for the current window as the window system would deliver it, and what the window
// kept of it, read under its input lock.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

#include "graphics/window/window_list.h"
#include "platform/desktop/headless/headless_backend.h"
#include "platform/desktop/messages.h"
#include "platform/desktop/queue.h"
#include "support/eventually.h"

namespace vesk {

inline void PrintTo(const ClickPoint& p, std::ostream* os) {
  *os << '(' << p.x << ", " << p.y << ')';
}

}  // namespace vesk

namespace vesk::test {

inline constexpr std::chrono::seconds kInputPatience{20};

// Has the current window's thread handle the message, and returns its answer.
inline desktop::Result send_input(unsigned message, desktop::WParam wparam,
                                  desktop::LParam lparam) {
  return desktop::send_message(lookup_window(nullptr)->window_handle, message, wparam, lparam);
}

inline std::vector<int> queued_keys(WindowRecord& record) {
  std::lock_guard lock(record.input_lock->mutex);
  return {record.key_queue.begin(), record.key_queue.end()};
}

inline std::deque<ClickPoint> queued_clicks(WindowRecord& record, int kind) {
  std::lock_guard lock(record.input_lock->mutex);
  return record.click_queue[static_cast<std::size_t>(kind)];
}

// Waits until `count` read_key calls wait on the record's window (the headless backend counts
// them). False on time-out.
inline bool wait_for_readers(InputLock& input, int count) {
  return eventually([&] { return desktop::headless_backend()->input_waiters(&input) == count; },
                    kInputPatience, std::chrono::milliseconds(1));
}

}  // namespace vesk::test
