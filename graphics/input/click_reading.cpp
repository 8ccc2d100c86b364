// Reading the current window's click queues and last mouse position, and setting its keep flags
// and handlers, from the program's thread.
#include <mutex>

#include "graphics/window/arguments.h"
#include "graphics/window/window_list.h"
#include "vesk/graphics.h"

namespace vesk {
namespace {

// The current window's record when `kind` names one of the ten kinds; otherwise `call` is
// refused through the window's last_error, and null.
WindowRecord* record_for_kind(const char* call, int kind) {
  WindowRecord* record = lookup_window(nullptr);
  if (kind < 0 || kind >= kMouseKinds) {
    refuse(*record, "%s: kind %d is not 0 to %d", call, kind, kMouseKinds - 1);
    return nullptr;
  }
  return record;
}

}  // namespace
}  // namespace vesk

extern "C" bool read_click(int kind, int* x, int* y) {
  using namespace vesk;
  WindowRecord* record = record_for_kind("read_click", kind);
  if (record == nullptr) return false;
  std::lock_guard lock(record->input_lock->mutex);
  auto& queue = record->click_queue[static_cast<std::size_t>(kind)];
  if (record->input_lock->closed || queue.empty()) return false;
  const ClickPoint point = queue.front();
  queue.pop_front();
  if (x != nullptr) *x = point.x;
  if (y != nullptr) *y = point.y;
  return true;
}

extern "C" void keep_clicks(int kind, bool keep) {
  using namespace vesk;
  WindowRecord* record = record_for_kind("keep_clicks", kind);
  if (record == nullptr) return;
  std::lock_guard lock(record->input_lock->mutex);
  record->keep_clicks[static_cast<std::size_t>(kind)] = keep;
}

extern "C" void set_click_handler(int kind, void (*handler)(int x, int y)) {
  using namespace vesk;
  WindowRecord* record = record_for_kind("set_click_handler", kind);
  if (record == nullptr) return;
  std::lock_guard lock(record->input_lock->mutex);
  record->click_callback[static_cast<std::size_t>(kind)] = handler;
}

extern "C" void get_mouse_position(int* x, int* y) {
  using namespace vesk;
  WindowRecord* record = lookup_window(nullptr);
  std::lock_guard lock(record->input_lock->mutex);
  if (x != nullptr) *x = record->mouse_x;
  if (y != nullptr) *y = record->mouse_y;
}
