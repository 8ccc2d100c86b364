/*
 * Answers the messages of a graph window and closes windows by id. window_procedure offers each
 * message to the mouse recorder, then hands painting, teardown, keys and menu commands to their
 * handlers, which find the window's state through lookup_window. Painting and teardown both hold
 * the record's page_mutex, so a page cannot be released in the middle of a copy.
 * close_graph_window goes through the same teardown by sending WM_DESTROY.
 */
#include "graphics/window/window_procedure.h"

#include <climits>
#include <cstdlib>

#include "graphics/input/key_queue.h"
#include "graphics/input/mouse_queue.h"
#include "graphics/window/window_list.h"
#include "graphics/window/window_open.h"
#include "platform/desktop/messages.h"
#include "platform/desktop/queue.h"
#include "vesk/graphics.h"

namespace vesk {

using namespace desktop;

Result window_procedure(Window* window, unsigned message, WParam wparam, LParam lparam) {
  WindowRecord* record = lookup_window(window);
  // Runs ahead of the switch, so that messages answered without further work, such as the double
  // click, are still offered to it.
  record_mouse_message(record, message, lparam);

  switch (message) {
    case WM_DESTROY:
      teardown_window(window);
      return 0;
    case WM_PAINT:
      paint_window(window);
      return 0;
    case WM_CLOSE:
      if (record != nullptr && record->close_exits) std::exit(0);
      // The window stays open: only the flag is set, and the default procedure, which would
      // destroy the window, is not called.
      if (record != nullptr) record->close_request = true;
      return 1;
    case WM_NCHITTEST: {
      Result hit = default_window_procedure(window, message, wparam, lparam);
      // The whole frame of a window without caption drags it.
      if (record != nullptr && record->title.empty() && hit != HTCLIENT) hit = HTCAPTION;
      return hit;
    }
    case WM_KEYDOWN:
      // lparam packs the repeat count in its low word and the scan code with its flags in the high
      // word: 0x001E0001 gives 1 and 0x1E.
      queue_key_down(window, static_cast<unsigned>(wparam),
                     static_cast<std::int16_t>(lparam & 0xFFFF),
                     static_cast<unsigned>((static_cast<std::uint32_t>(lparam) >> 16) & 0xFFFF));
      return 0;
    case WM_CHAR:
      queue_char(window, static_cast<unsigned>(wparam), static_cast<std::int16_t>(lparam & 0xFFFF));
      return 0;
    case WM_SYSCOMMAND: {
      const unsigned command = wparam & 0xFFFF;
      if (command == kSaveCommand) {
        save_image(nullptr, 0, 0, INT_MAX, INT_MAX, false, reinterpret_cast<WindowHandle>(window));
        return 0;
      }
      // The three print commands belong to this window; printing is not built yet.
      if (command >= kPrint2Command && command <= kPrint7Command) return 0;
      return default_window_procedure(window, message, wparam, lparam);
    }
    case WM_LBUTTONDBLCLK:
      return 1;
    default:
      return default_window_procedure(window, message, wparam, lparam);
  }
}

void paint_window(Window* window) {
  WindowRecord* record = lookup_window(window);
  if (record == nullptr) {
    // The default procedure validates the update region; otherwise WM_PAINT would keep coming.
    default_window_procedure(window, WM_PAINT, 0, 0);
    return;
  }
  record->page_mutex->lock();
  PaintContext paint = window->begin_paint();
  auto& shown = record->page_dc[static_cast<std::size_t>(record->shown_page)];
  if (shown) {
    // Copied in bitmap pixels, not through the page's origin: client pixel (x, y) shows page
    // pixel (x, y) whatever the viewport.
    raster::copy_block(*paint.screen, {paint.rect.left, paint.rect.top}, shown->bitmap(),
                       paint.rect);
  }
  // Runs even when there was no page to copy, since each begin_paint needs its end_paint.
  window->end_paint(paint);
  record->page_mutex->unlock();
}

void teardown_window(Window* window) {
  WindowRecord* record = lookup_window(window);
  lock_page_mutex(*record);
  for (std::size_t i = 0; i < record->page_dc.size(); ++i) {
    auto& page = record->page_dc[i];
    if (!page) continue;
    page->select_pen(raster::white_pen());
    page->select_brush(raster::white_brush());
    // The page's first bitmap must be back in place before reset deletes the surface.
    page->select_bitmap(std::move(record->page_old_bitmap[i]));
    page.reset();
  }
  record->page_mutex->unlock();
  record->key_event.reset();
  record->ready_event.reset();
  post_quit_message(0);
}

}  // namespace vesk

// -1 closes the current window and -2 every open one; an id out of range or already closed does
// nothing.
extern "C" void close_graph_window(int id) {
  using namespace vesk;
  if (id == -1) {
    if (current_window < 0) return;
    id = current_window;
  }
  if (id == -2) {
    for (int i = 0; i < windows_opened; ++i) close_graph_window(i);
    return;
  }
  if (id < 0 || id >= windows_opened) return;
  Window*& slot = window_handles[static_cast<std::size_t>(id)];
  if (slot == nullptr) return;
  send_message(slot, WM_DESTROY, 0, 0);
  slot = nullptr;
  if (current_window == id) current_window = kNoCurrentWindow;
}
