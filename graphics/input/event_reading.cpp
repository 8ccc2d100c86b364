// Reading the current window's event stream and what it holds, from the program's thread.
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

#include "graphics/events/key_codes.h"
#include "graphics/input/input_waits.h"
#include "graphics/window/arguments.h"
#include "graphics/window/window_list.h"
#include "vesk/graphics.h"

extern "C" bool read_event(VeskEvent* event, int timeout_ms) {
  using namespace vesk;
  WindowRecord* record = lookup_window(nullptr);
  if (event == nullptr) {
    refuse(*record, "read_event: event is null");
    return false;
  }
  *event = VeskEvent{};
  const InputWait wait = input_wait(*record);
  // On the window's own thread the call becomes a poll, whatever timeout was asked for.
  if (wait == InputWait::own_thread) timeout_ms = 0;
  // Our own share of the lock, as read_key keeps: a record freed while we wait is not touched.
  const std::shared_ptr<InputLock> input = record->input_lock;
  std::unique_lock lock(input->mutex);
  // The order matters: once closed is set, the record is not looked at, as it may be gone. Closing
  // also satisfies the wait, so a reader does not sleep on after the teardown.
  const auto ready = [&] { return input->closed || !record->events.empty(); };
  if (!ready()) {
    // An endless wait would have nothing to end it here; a positive timeout is still waited out.
    if (timeout_ms < 0 && wait == InputWait::never_comes) return false;
    if (timeout_ms < 0) {
      input->queued.wait(lock, ready);
    } else if (timeout_ms > 0) {
      input->queued.wait_for(lock, std::chrono::milliseconds(timeout_ms), ready);
    }
  }
  // Tested again after the wait and before record->events is used. Events still queued at the
  // close are not delivered.
  if (input->closed) return false;
  const std::optional<VeskEvent> next = record->events.pop();
  // Reached with an empty stream when the timeout ran out or was 0; the caller's event stays
  // zeroed.
  if (!next) return false;
  *event = *next;
  return true;
}

extern "C" bool key_is_down(int key) {
  using namespace vesk;
  WindowRecord* record = lookup_window(nullptr);
  const std::optional<unsigned> virtual_key = virtual_key_of(key);
  if (!virtual_key) {
    refuse(*record, "key_is_down: key %d is no key code", key);
    return false;
  }
  std::lock_guard lock(record->input_lock->mutex);
  // Tells what the messages handled so far say, not the keyboard's state at this instant.
  return record->held_input.keys.test(*virtual_key);
}

extern "C" int get_modifiers(void) {
  using namespace vesk;
  WindowRecord* record = lookup_window(nullptr);
  std::lock_guard lock(record->input_lock->mutex);
  return record->held_input.modifiers();
}

extern "C" int get_mouse_buttons(void) {
  using namespace vesk;
  WindowRecord* record = lookup_window(nullptr);
  std::lock_guard lock(record->input_lock->mutex);
  return record->held_input.buttons;
}
