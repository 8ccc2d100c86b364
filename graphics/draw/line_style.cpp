// Line styles, text placement and text measures.
#include "graphics/draw/arguments.h"
#include "graphics/draw/drawing.h"
#include "graphics/draw/text_encoding.h"
#include "graphics/window/window_list.h"

using namespace vesk;

extern "C" void set_line_style(int style, int bits, int width) {
  WindowRecord* record = lookup_window(nullptr);
  if (style < 0 || style > 4)
    return refuse(*record, "set_line_style: style %d is not 0 to 4", style);
  if (width < 1) return refuse(*record, "set_line_style: width %d is below 1", width);
  record->dash_style = style;
  record->dash_bits = bits;
  record->pen_width = width;
  apply_pen();
}

extern "C" void set_text_align(int horizontal, int vertical) {
  WindowRecord* record = lookup_window(nullptr);
  if (horizontal < 0 || horizontal > 2)
    return refuse(*record, "set_text_align: horizontal %d is not 0 to 2", horizontal);
  if (vertical < 0 || vertical > 2)
    return refuse(*record, "set_text_align: vertical %d is not 0 to 2", vertical);
  record->justify_x = horizontal;
  record->justify_y = vertical;
  const PageLock lock(*record);
  record->text_align_stale = 0;
  apply_text_align(*record);
}

extern "C" int text_width(const char* text) {
  WindowRecord* record = lookup_window(nullptr);
  if (text == nullptr) {
    refuse(*record, "text_width: text is null");
    return 0;
  }
  const PageLock lock(*record);
  const std::int64_t width = lock.drawing_page().text_width(text, text_encoding());
  return raster::saturate(width);
}

extern "C" int text_height(const char* text) {
  WindowRecord* record = lookup_window(nullptr);
  if (text == nullptr) {
    refuse(*record, "text_height: text is null");
    return 0;
  }
  if (*text == '\0') return 0;
  const PageLock lock(*record);
  return lock.drawing_page().font().line_height();
}
