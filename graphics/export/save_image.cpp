#include "graphics/export/capture.h"
#include "graphics/export/dib.h"
#include "vesk/graphics.h"

extern "C" bool save_image(const char* file_name, int x1, int y1, int x2, int y2,
                           bool use_drawing_page, WindowHandle window) {
  using namespace vesk;
  // Asking for a name needs the save dialog, which is not built yet.
  if (file_name == nullptr) return false;
  const Capture capture =
      capture_area(reinterpret_cast<desktop::Window*>(window), use_drawing_page, x1, y1, x2, y2);
  return write_dib_file(bitmap_to_dib(capture.bitmap), file_name);
}
