#include "graphics/input/mouse_queue.h"

#include "graphics/input/event_stream.h"
#include "platform/desktop/messages.h"

namespace vesk {

void record_mouse_message(WindowRecord* record, unsigned message, desktop::LParam lparam,
                          desktop::WParam flags) {
  if (record == nullptr || message < desktop::WM_MOUSEMOVE || message > desktop::WM_MBUTTONDBLCLK) {
    return;
  }
  const std::size_t kind = message - desktop::WM_MOUSEMOVE;
  const ClickPoint point{static_cast<std::int16_t>(lparam & 0xFFFF),
                         static_cast<std::int16_t>((lparam >> 16) & 0xFFFF)};
  ClickCallback handler = nullptr;
  // Mouse messages still queued for the window when it was torn down are dropped.
  const bool taken = record->input_lock->apply([&] {
    if (!record->keep_clicks[kind]) record->click_queue[kind].clear();
    record->click_queue[kind].push_back(point);
    record->mouse_x = point.x;
    record->mouse_y = point.y;
    handler = record->click_callback[kind];
    // After the position, which the event takes; before the handler, which finds it queued.
    return queue_input_event(*record, message, flags, lparam);
  });
  // Called without the lock, so that a handler may read the queues and a slow one holds up
  // only its own window's messages.
  if (taken && handler != nullptr) handler(point.x, point.y);
}

}  // namespace vesk
