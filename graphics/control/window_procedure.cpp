#include "graphics/control/window_procedure.h"

#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <utility>

#include "graphics/control/window_open.h"
#include "graphics/export/clipboard.h"
#include "graphics/export/print.h"
#include "graphics/export/save_image.h"
#include "graphics/input/event_stream.h"
#include "graphics/input/key_queue.h"
#include "graphics/input/mouse_queue.h"
#include "graphics/window/page_lock.h"
#include "graphics/window/paint.h"
#include "graphics/window/window_list.h"
#include "platform/desktop/input_messages.h"
#include "platform/desktop/messages.h"
#include "platform/desktop/queue.h"
#include "vesk/graphics.h"

namespace vesk {

using namespace desktop;

namespace {

// Menu commands 1 to 3: the whole window's shown page, 2, 4.5 or 7 inches wide, under the
// window's title, 0.75 inch from the printable area's left and top edges. A failure is told in
// the error box; a cancelled dialog is not.
void print_from_menu(Window* window, unsigned command) {
  const double width_inches = command == kPrint2Command    ? 2.0
                              : command == kPrint45Command ? 4.5
                                                           : 7.0;
  const PrintOutcome outcome = print_window_picture(nullptr, width_inches, 0.75, 0.75, 0, 0,
                                                    INT_MAX, INT_MAX, false, window);
  if (!outcome.printed && !outcome.cancelled) error_box(outcome.error.c_str());
}

// Set once a close box has started ending the process. The exit handlers then run on that
// window's thread while the program thread may still be drawing, so from here on no window is
// torn down: the windows, their pages and records go with the process.
std::atomic<bool> ending_from_close_box{false};

[[noreturn]] void end_process_from_close_box() {
  // Only the first close box runs exit(); a second one, on another thread, waits for the end.
  if (ending_from_close_box.exchange(true)) {
    for (;;) pause();
  }
  std::exit(0);
}

}  // namespace

bool process_ending_from_close_box() {
  return ending_from_close_box.load();
}

Result window_procedure(Window* window, unsigned message, WParam wparam, LParam lparam) {
  WindowRecord* record = lookup_window(window);
  // Each input message's event goes into the stream with the rest of what it changes, under one
  // hold of the input lock: the mouse step's here, the key handlers' below, the others' here.
  record_mouse_message(record, message, lparam, wparam);
  record_input_event(record, message, wparam, lparam);

  switch (message) {
    case WM_DESTROY:
      teardown_window(window);
      return 0;
    case WM_PAINT:
      paint_window(window);
      return 0;
    case WM_CLOSE:
      if (record != nullptr && record->close_exits) end_process_from_close_box();
      if (record != nullptr) {
        record->close_request = true;
        queue_close_event(*record);
      }
      return 1;
    case WM_NCHITTEST: {
      Result hit = default_window_procedure(window, message, wparam, lparam);
      // The whole frame of a window without caption drags it.
      // Whether it has a caption is fixed when it opens, whatever its title becomes.
      if (record != nullptr && !window->params().titled && hit != HTCLIENT) hit = HTCAPTION;
      return hit;
    }
    case WM_KEYDOWN:
      queue_key_down(window, static_cast<unsigned>(wparam), repeat_count_of(lparam),
                     key_flags_of(lparam));
      return 0;
    case WM_CHAR:
      queue_char(window, static_cast<unsigned>(wparam), repeat_count_of(lparam));
      return 0;
    case WM_SYSCOMMAND: {
      const unsigned command = wparam & 0xFFFF;
      if (command == kSaveCommand) {
        save_image_from_menu(window);
        return 0;
      }
      if (command >= kPrint2Command && command <= kPrint7Command) {
        print_from_menu(window, command);
        return 0;
      }
      if (command == kCopyImageCommand) {
        copy_image_from_menu(window);
        return 0;
      }
      return default_window_procedure(window, message, wparam, lparam);
    }
    case WM_LBUTTONDBLCLK:
      return 1;
    default:
      return default_window_procedure(window, message, wparam, lparam);
  }
}

void teardown_window(Window* window) {
  WindowRecord* record = lookup_window(window);
  {
    const PageLock lock(*record);
    // Under the lock: a call that waited for it sees the pages gone and draws nowhere.
    record->closed.store(true, std::memory_order_relaxed);
    record->whole_window_requested = false;
    for (std::size_t i = 0; i < record->page_dc.size(); ++i) {
      auto& page = record->page_dc[i];
      if (!page) continue;
      page->select_pen(raster::white_pen());
      page->select_brush(raster::white_brush());
      page->select_bitmap(std::move(record->page_old_bitmap[i]));
      page.reset();
    }
    record->recent_fonts.clear();
  }
  // Input still queued for the window is dropped from here on, so nothing touches the key event
  // after it is gone; a read_key still waiting gives up.
  record->input_lock->close();
  record->key_event.reset();
  record->ready_event.reset();
  post_quit_message(0);
}

}  // namespace vesk

extern "C" void close_graph_window(int id) {
  using namespace vesk;
  // An exit handler closing windows while a close box ends the process must not take pages
  // from under the program thread: nothing is closed then.
  if (process_ending_from_close_box()) return;
  if (id == -1) {
    id = current_window_id();
    if (id < 0) return;
  }
  if (id == -2) {
    for (int i = 0, count = window_count(); i < count; ++i) close_graph_window(i);
    return;
  }
  // Out of the list first: whoever takes it closes it, once.
  const RecordRef record = take_window(id);
  if (record == nullptr) return;
  // A window's thread that waits for a dialog handles the teardown in its modal loop, then
  // dismisses the dialog and leaves the window alone.
  send_message(record->window_handle, WM_DESTROY, 0, 0);
}
