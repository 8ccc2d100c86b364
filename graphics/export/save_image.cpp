/*
 * Saves a window's picture as a bitmap file, from the menu or from a program's call. Both entry
 * points settle the name first, then go through save_named, which copies the area and hands the
 * copy to write_dib_file. Failures travel as the last error text, which each entry point reports
 * in its own way.
 */
#include "graphics/export/save_image.h"

#include <climits>
#include <optional>
#include <string>

#include "graphics/export/capture.h"
#include "graphics/export/dib.h"
#include "graphics/export/save_name.h"
#include "graphics/window/errors.h"
#include "graphics/window/window_list.h"
#include "vesk/graphics.h"

namespace vesk {
namespace {

bool save_named(const std::string& file_name, int x1, int y1, int x2, int y2, bool use_drawing_page,
                desktop::Window* window) {
  const std::optional<Capture> capture = capture_area(window, use_drawing_page, x1, y1, x2, y2);
  // No capture means the window is closed; the text is set here because write_dib_file, which sets
  // its own on failure, is not reached.
  if (!capture) {
    desktop::set_last_error_text(kClosedWindowText);
    return false;
  }
  return write_dib_file(bitmap_to_dib(capture->bitmap), file_name);
}

}  // namespace

void save_image_from_menu(desktop::Window* window) {
  // The dialog is open before any lock is taken: drawing goes on meanwhile.
  const std::optional<std::string> name = ask_bmp_file_name();
  // The window may have been torn down while the dialog was open, so it is not touched on this
  // path.
  if (!name) return;
  if (!save_named(*name, 0, 0, INT_MAX, INT_MAX, false, window)) error_box(nullptr);
}

}  // namespace vesk

extern "C" bool save_image(const char* file_name, int x1, int y1, int x2, int y2,
                           bool use_drawing_page, WindowHandle window) {
  using namespace vesk;
  auto* handle = reinterpret_cast<desktop::Window*>(window);
  std::optional<std::string> name;
  // Null asks the user; an empty string does not, and fails later with ENOENT in
  // find_replace_target.
  if (file_name != nullptr) {
    name = file_name;
  } else {
    // No lock is held while the dialog is open.
    name = ask_bmp_file_name();
    if (!name) {
      set_error_text("save_image: no file name was chosen");
      return false;
    }
  }
  if (save_named(*name, x1, y1, x2, y2, use_drawing_page, handle)) return true;
  set_error_text_f("save_image: %s: %s", name->c_str(), desktop::last_error_text().c_str());
  return false;
}
