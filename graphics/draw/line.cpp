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
  WindowRecord* record = lookup_window(nullptr);
  if (area != nullptr) {
    raster::Page& page = lock_drawing_page(nullptr);
    const raster::Point top_left = page.to_window(raster::Point{area->left, area->top});
    const raster::Point bottom_right = page.to_window(raster::Point{area->right, area->bottom});
    unlock_pages(nullptr);
    *area = {top_left.x, top_left.y, bottom_right.x, bottom_right.y};
  }
  if ((record->auto_refresh || area == nullptr) && record->shown_page == record->drawing_page) {
    record->window_handle->invalidate(area != nullptr ? std::optional<raster::Rect>(*area)
                                                      : std::nullopt);
  }
}

}  // namespace vesk

using namespace vesk;

extern "C" void draw_line(int x1, int y1, int x2, int y2) {
  lookup_window(nullptr);
  raster::Page& page = lock_drawing_page(nullptr);
  const raster::Point saved = page.move_to({x1, y1});
  page.line_to({x2, y2});
  page.move_to(saved);
  unlock_pages(nullptr);
  raster::Rect area = span(x1, y1, x2, y2);
  refresh_area(&area);
}

extern "C" void continue_line(int x, int y) {
  lookup_window(nullptr);
  raster::Page& page = lock_drawing_page(nullptr);
  const raster::Point from = page.current_position();
  page.line_to({x, y});
  unlock_pages(nullptr);
  raster::Rect area = span(from.x, from.y, x, y);
  refresh_area(&area);
}

extern "C" void set_position(int x, int y) {
  lookup_window(nullptr);
  raster::Page& page = lock_drawing_page(nullptr);
  page.move_to({x, y});
  unlock_pages(nullptr);
}
