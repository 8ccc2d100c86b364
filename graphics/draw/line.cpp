// Lines and the current position.
#include "graphics/draw/drawing.h"
#include "graphics/window/window_list.h"

using namespace vesk;

extern "C" void draw_line(int x1, int y1, int x2, int y2) {
  PageLock lock(*lookup_window(nullptr));
  lock.drawing_page().line({x1, y1}, {x2, y2});
  refresh_area(lock, RepaintArea::of_line({x1, y1}, {x2, y2}, lock.record().pen_width));
}

extern "C" void continue_line(int x, int y) {
  PageLock lock(*lookup_window(nullptr));
  raster::Page& page = lock.drawing_page();
  const raster::Point from = page.current_position();
  page.line_to({x, y});
  refresh_area(lock, RepaintArea::of_line(from, {x, y}, lock.record().pen_width));
}

extern "C" void set_position(int x, int y) {
  const PageLock lock(*lookup_window(nullptr));
  lock.drawing_page().move_to({x, y});
}
