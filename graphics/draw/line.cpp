// Lines, the current position and the repaint requests of every drawing call.
#include <algorithm>
#include <optional>

#include "graphics/draw/drawing.h"
#include "graphics/window/window_list.h"

namespace vesk {
namespace {

// The bounding box of two end points with one pixel added right and below, saturated at INT_MAX.
raster::Rect span(int x1, int y1, int x2, int y2) {
  return {std::min(x1, x2), std::min(y1, y2), raster::saturate(std::int64_t{std::max(x1, x2)} + 1),
          raster::saturate(std::int64_t{std::max(y1, y2)} + 1)};
}

}  // namespace

void refresh_area(raster::Rect* area) {
  PageLock lock(*lookup_window(nullptr));
  unlock_and_refresh(lock, area);
}

void unlock_and_refresh(PageLock& lock, raster::Rect* area) {
  const WindowRecord& record = lock.record();
  if (area != nullptr) {
    const raster::Page& page = lock.drawing_page();
    const raster::Point top_left = page.to_window(raster::Point{area->left, area->top});
    const raster::Point bottom_right = page.to_window(raster::Point{area->right, area->bottom});
    *area = {top_left.x, top_left.y, bottom_right.x, bottom_right.y};
  }
  // Both page numbers belong to this thread, which alone writes them: read here, after the lock.
  lock.unlock();
  if ((record.auto_refresh || area == nullptr) && record.shown_page == record.drawing_page) {
    record.window_handle->invalidate(area != nullptr ? std::optional<raster::Rect>(*area)
                                                     : std::nullopt);
  }
}

void unlock_and_refresh_box(PageLock& lock, const raster::Rect& window_box) {
  const WindowRecord& record = lock.record();
  lock.unlock();
  if (!window_box.empty() && record.shown_page == record.drawing_page)
    record.window_handle->invalidate(window_box);
}

}  // namespace vesk

using namespace vesk;

extern "C" void draw_line(int x1, int y1, int x2, int y2) {
  PageLock lock(*lookup_window(nullptr));
  raster::Page& page = lock.drawing_page();
  const raster::Point saved = page.move_to({x1, y1});
  page.line_to({x2, y2});
  page.move_to(saved);
  raster::Rect area = span(x1, y1, x2, y2);
  unlock_and_refresh(lock, &area);
}

extern "C" void continue_line(int x, int y) {
  PageLock lock(*lookup_window(nullptr));
  raster::Page& page = lock.drawing_page();
  const raster::Point from = page.current_position();
  page.line_to({x, y});
  raster::Rect area = span(from.x, from.y, x, y);
  unlock_and_refresh(lock, &area);
}

extern "C" void set_position(int x, int y) {
  const PageLock lock(*lookup_window(nullptr));
  lock.drawing_page().move_to({x, y});
}
