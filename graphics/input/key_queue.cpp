/*
 * Turns key and character messages into stream events and queued bytes. Both handlers look up the
 * window's record, make their changes inside the input lock's apply, and pass the message to the
 * default window procedure only after apply has returned true, so that procedure runs outside the
 * callback.
 */
#include "graphics/input/key_queue.h"

#include <mutex>

#include "graphics/input/event_stream.h"
#include "graphics/window/window_list.h"
#include "platform/desktop/input_messages.h"
#include "platform/desktop/messages.h"
#include "platform/desktop/queue.h"

namespace vesk {

using namespace desktop;

std::uint8_t special_key_code(unsigned vk) {
  switch (vk) {
    case VK_CLEAR:
      return 76;
    case VK_PRIOR:
      return 73;
    case VK_NEXT:
      return 81;
    case VK_END:
      return 79;
    case VK_HOME:
      return 71;
    case VK_LEFT:
      return 75;
    case VK_UP:
      return 72;
    case VK_RIGHT:
      return 77;
    case VK_DOWN:
      return 80;
    case VK_INSERT:
      return 82;
    case VK_DELETE:
      return 83;
    default:
      break;
  }
  // F1 to F9 are scan codes 59 to 67; F10 and above are not queued.
  if (vk >= VK_F1 && vk <= VK_F9) return static_cast<std::uint8_t>(59 + (vk - VK_F1));
  return 0;
}

void queue_key_down(Window* window, unsigned vk, int repeat_count, unsigned key_flags) {
  WindowRecord* record = lookup_window(window);
  // With no record found, the default procedure is skipped too.
  if (record == nullptr) return;
  const LParam lparam = key_message_param(repeat_count, key_flags);
  // Keys still queued for the window when it was torn down are dropped.
  const bool taken = record->input_lock->apply([&] {
    bool queued = queue_input_event(*record, WM_KEYDOWN, vk, lparam);
    if (const std::uint8_t code = special_key_code(vk); code != 0) {
      // Two bytes for one key, so a reader takes two reads: the left arrow gives 0, then 75.
      record->key_queue.push_back(0);
      record->key_queue.push_back(code);
      // The arrow codes are consecutive (left, up, right, down), so this range holds just those
      // four.
      if (vk >= VK_LEFT && vk <= VK_DOWN) record->key_event->set();
      // A special key counts as queued even when queue_input_event returned false.
      queued = true;
    }
    return queued;
  });
  if (taken) default_window_procedure(window, WM_KEYDOWN, vk, lparam);
}

void queue_char(Window* window, unsigned character, int repeat_count) {
  WindowRecord* record = lookup_window(window);
  if (record == nullptr) return;
  const auto byte = static_cast<std::uint8_t>(character & 0xFF);
  const bool taken = record->input_lock->apply([&] {
    queue_input_event(*record, WM_CHAR, character, key_message_param(repeat_count, 0));
    record->key_queue.push_back(byte);
    record->key_event->set();
    return true;
  });
  if (!taken) return;
  // Sign-extends the low byte: 0xE9 becomes -23 before the cast to WParam, whereas the stream
  // event got the whole character.
  const auto wparam =
      static_cast<WParam>(static_cast<std::intptr_t>(static_cast<std::int8_t>(byte)));
  default_window_procedure(window, WM_CHAR, wparam, key_message_param(repeat_count, 0));
}

}  // namespace vesk
