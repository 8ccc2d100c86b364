// The desktop's clipboard: pictures of a page, and text both ways.
#include "graphics/export/clipboard.h"

#include <climits>
#include <optional>
#include <string>
#include <utility>

#include "graphics/draw/text_encoding.h"
#include "graphics/export/capture.h"
#include "graphics/window/arguments.h"
#include "graphics/window/errors.h"
#include "graphics/window/window_list.h"
#include "platform/desktop/backend.h"
#include "platform/desktop/clipboard.h"
#include "vesk/graphics.h"

namespace vesk {

namespace {

// The area copied out under the page mutex, then handed to the clipboard without it: the
// desktop may take a while, and drawing goes on meanwhile. The reason on failure is in
// desktop::last_error_text.
bool copy_area(desktop::Window* window, bool use_drawing_page, int x1, int y1, int x2, int y2) {
  raster::Bitmap picture;
  {
    std::optional<Capture> capture = capture_area(window, use_drawing_page, x1, y1, x2, y2);
    if (!capture) {
      desktop::set_last_error_text(kClosedWindowText);
      return false;
    }
    picture = std::move(capture->bitmap);
  }
  return desktop::backend().set_clipboard_image(std::move(picture));
}

}  // namespace

void copy_image_from_menu(desktop::Window* window) {
  if (!copy_area(window, false, 0, 0, INT_MAX, INT_MAX)) {
    const std::string text = "The picture could not be copied: " + desktop::last_error_text();
    error_box(text.c_str());
  }
}

}  // namespace vesk

extern "C" bool copy_image_to_clipboard(int x1, int y1, int x2, int y2, bool use_drawing_page) {
  using namespace vesk;
  lookup_window(nullptr);  // ends the process without a current window, as drawing calls do
  if (copy_area(nullptr, use_drawing_page, x1, y1, x2, y2)) return true;
  set_error_text("copy_image_to_clipboard: " + desktop::last_error_text());
  return false;
}

extern "C" bool copy_text_to_clipboard(const char* text) {
  using namespace vesk;
  WindowRecord* record = lookup_window(nullptr);
  if (text == nullptr) {
    refuse(*record, "copy_text_to_clipboard: text is null");
    return false;
  }
  if (desktop::backend().set_clipboard_text(raster::to_utf8(text, text_encoding()))) return true;
  set_error_text("copy_text_to_clipboard: " + desktop::last_error_text());
  return false;
}

extern "C" const char* get_clipboard_text(void) {
  using namespace vesk;
  lookup_window(nullptr);
  // Each thread's text stays where it is until that thread asks again.
  thread_local std::string text;
  const desktop::ClipboardAnswer answer = desktop::read_clipboard_text();
  if (!answer.ok) {
    set_error_text("get_clipboard_text: " + answer.error);
    return nullptr;
  }
  text = raster::from_utf8(answer.text, text_encoding());
  return text.c_str();
}
