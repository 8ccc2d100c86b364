// Lines, the current position and the repaint requests of every drawing call.
#include <algorithm>
#include <optional>

#include "graphics/draw/drawing.h"
#include "graphics/window/window_list.h"
#include "graphics/window/window_procedure.h"

namespace vesk {

void refresh_area(raster::Rect* area) {
  PageLock lock(*lookup_window(nullptr));
  unlock_and_refresh(lock, area);
}

void show_or_invalidate(PageLock& lock, const raster::Rect& window_box) {
  desktop::Window* window = lock.record().window_handle;
  if (const std::optional<desktop::PaintContext> paint = window->begin_paint_if_due()) {
    finish_paint(lock, *paint);
    return;
  }
  lock.unlock();
  window->invalidate(window_box);
}

void unlock_and_refresh(PageLock& lock, raster::Rect* area) {
  WindowRecord& record = lock.record();
  if (area == nullptr) {
    lock.unlock();
    if (record.shown_page == record.drawing_page) record.window_handle->invalidate(std::nullopt);
    return;
  }
  *area = lock.drawing_page().to_window(*area);
  if (record.auto_refresh) {
    unlock_and_refresh_box(lock, *area);
  } else {
    lock.unlock();
  }
}

}  // namespace vesk

using namespace vesk;

extern "C" void draw_line(int x1, int y1, int x2, int y2) {
  PageLock lock(*lookup_window(nullptr));
  raster::Page& page = lock.drawing_page();
  const raster::Point saved = page.move_to({x1, y1});
  page.line_to({x2, y2});
  page.move_to(saved);
  unlock_and_refresh_line(lock, {x1, y1}, {x2, y2});
}

extern "C" void continue_line(int x, int y) {
  PageLock lock(*lookup_window(nullptr));
  raster::Page& page = lock.drawing_page();
  const raster::Point from = page.current_position();
  page.line_to({x, y});
  unlock_and_refresh_line(lock, from, {x, y});
}

extern "C" void set_position(int x, int y) {
  const PageLock lock(*lookup_window(nullptr));
  lock.drawing_page().move_to({x, y});
}
