// The current window's title and pointer.
#include <string>

#include "graphics/draw/text_encoding.h"
#include "graphics/window/arguments.h"
#include "graphics/window/errors.h"
#include "graphics/window/page_lock.h"
#include "graphics/window/window_list.h"
#include "platform/desktop/window_look.h"

using namespace vesk;

namespace {

// The outcome of a change the desktop layer made or could not make, as the public call gives it.
bool report(bool done, const char* call) {
  if (!done) set_error_text(std::string(call) + ": " + desktop::last_error_text());
  return done;
}

}  // namespace

extern "C" bool set_window_title(const char* title) {
  WindowRecord* record = lookup_window(nullptr);
  std::string text = title != nullptr ? raster::to_utf8(title, text_encoding()) : "";
  {
    // Under the lock: printing reads the title there.
    const PageLock lock(*record);
    record->title = text;
  }
  return report(desktop::set_window_title(record->window_handle, text), "set_window_title");
}

extern "C" bool set_cursor_shape(int shape) {
  WindowRecord* record = lookup_window(nullptr);
  if (shape < 0 || shape >= desktop::kCursorShapeCount) {
    refuse(*record, "set_cursor_shape: shape %d is not 0 to %d", shape,
           desktop::kCursorShapeCount - 1);
    return false;
  }
  return report(desktop::set_window_cursor(record->window_handle,
                                           static_cast<desktop::CursorShape>(shape), std::nullopt),
                "set_cursor_shape");
}

extern "C" bool set_cursor_visible(bool visible) {
  WindowRecord* record = lookup_window(nullptr);
  return report(desktop::set_window_cursor(record->window_handle, std::nullopt, visible),
                "set_cursor_visible");
}
