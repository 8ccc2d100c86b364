#include "graphics/input/event_stream.h"

#include <mutex>

#include "graphics/events/event_translation.h"
#include "vesk/graphics.h"

namespace vesk {

namespace {

// Queues what `make` gives under the input lock (nothing once the window is torn down), and
// wakes the readers after it is released.
template <class Make>
void queue_event(WindowRecord& record, Make make) {
  InputLock& input = *record.input_lock;
  {
    std::lock_guard lock(input.mutex);
    if (input.closed) return;
    std::optional<VeskEvent> event = make();
    if (!event) return;
    event->time_ms = get_ticks_ms();
    record.events.push(*event);
  }
  input.event_queued.notify_all();
}

}  // namespace

void record_input_event(WindowRecord* record, unsigned message, desktop::WParam wparam,
                        desktop::LParam lparam) {
  if (record == nullptr) return;
  queue_event(*record,
              [&] { return translate_input(record->held_input, message, wparam, lparam); });
}

void queue_close_event(WindowRecord& record) {
  queue_event(record, [&] {
    VeskEvent event{};
    event.type = EVENT_CLOSE;
    event.x = record.held_input.x;
    event.y = record.held_input.y;
    event.modifiers = record.held_input.modifiers();
    event.held_buttons = record.held_input.buttons;
    return std::optional<VeskEvent>(event);
  });
}

}  // namespace vesk
