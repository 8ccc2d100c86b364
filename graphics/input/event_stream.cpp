/*
 * Puts input and close events at the back of a window's stream, stamped with the time of queueing.
 * Messages that have a handler come in through queue_input_event with the lock already held; the
 * rest go through record_input_event, which takes the lock itself.
 */
#include "graphics/input/event_stream.h"

#include <mutex>

#include "graphics/events/event_translation.h"
#include "platform/desktop/messages.h"
#include "vesk/graphics.h"

namespace vesk {

using namespace desktop;

namespace {

void push(WindowRecord& record, VeskEvent event) {
  event.time_ms = get_ticks_ms();
  record.events.push(event);
}

// Keeps a message from being queued twice: those not listed here, such as WM_KEYDOWN, are queued
// by their own handlers.
bool has_no_handler(unsigned message) {
  switch (message) {
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_UNICHAR:
    case WM_MOUSEWHEEL:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool queue_input_event(WindowRecord& record, unsigned message, WParam wparam, LParam lparam) {
  const std::optional<VeskEvent> event =
      translate_input(record.held_input, record.mouse_x, record.mouse_y, message, wparam, lparam);
  // Without an event there is nothing to push, as for a wheel turn of less than one notch.
  if (!event) return false;
  push(record, *event);
  return true;
}

void record_input_event(WindowRecord* record, unsigned message, WParam wparam, LParam lparam) {
  if (record == nullptr || !has_no_handler(message)) return;
  record->input_lock->apply([&] { return queue_input_event(*record, message, wparam, lparam); });
}

void queue_close_event(WindowRecord& record) {
  // Built directly, since no input message stands behind it; the position and held state are read
  // under the same lock hold that queues it.
  record.input_lock->apply([&] {
    VeskEvent event{};
    event.type = EVENT_CLOSE;
    event.x = record.mouse_x;
    event.y = record.mouse_y;
    event.modifiers = record.held_input.modifiers();
    event.held_buttons = record.held_input.buttons;
    push(record, event);
    return true;
  });
}

}  // namespace vesk
