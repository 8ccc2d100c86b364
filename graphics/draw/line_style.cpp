// The line style: dashes and width of the pens lines are drawn with.
#include "graphics/draw/drawing.h"
#include "graphics/window/arguments.h"
#include "graphics/window/window_list.h"

using namespace vesk;

extern "C" void set_line_style(int style, int bits, int width) {
  WindowRecord* record = lookup_window(nullptr);
  if (style < 0 || style > 4)
    return refuse(*record, "set_line_style: style %d is not 0 to 4", style);
  if (width < 1) return refuse(*record, "set_line_style: width %d is below 1", width);
  const PageLock lock(*record);
  record->dash_style = style;
  record->dash_bits = bits;
  record->pen_width = width;
  apply_pen(lock);
}
