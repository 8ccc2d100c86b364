#include "graphics/input/mouse_queue.h"

#include "platform/desktop/messages.h"

namespace vesk {

void record_mouse_message(WindowRecord* record, unsigned message, desktop::LParam lparam) {
  if (record == nullptr || message < desktop::WM_MOUSEMOVE || message > desktop::WM_MBUTTONDBLCLK) {
    return;
  }
  const std::size_t kind = message - desktop::WM_MOUSEMOVE;
  const ClickPoint point{static_cast<std::int16_t>(lparam & 0xFFFF),
                         static_cast<std::int16_t>((lparam >> 16) & 0xFFFF)};
  if (!record->keep_clicks[kind]) record->click_queue[kind].clear();
  record->click_queue[kind].push_back(point);
  record->mouse_x = point.x;
  record->mouse_y = point.y;
  if (record->click_callback[kind] != nullptr) record->click_callback[kind](point.x, point.y);
}

}  // namespace vesk
