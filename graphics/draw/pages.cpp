// Choosing the pages, and clearing them.
#include <optional>

#include "graphics/draw/drawing.h"
#include "graphics/window/arguments.h"
#include "graphics/window/window_list.h"

using namespace vesk;

namespace {

// Chooses the page that drawing goes to and the page the window shows, reports both, and clears a
// page or its viewport. The setters refuse a number outside the window's pages before they lock,
// and the record is read and written under the page lock. A new drawing page changes nothing on
// screen, so only a new shown page and the clearing calls ask for a repaint.
bool valid_page(int page) {
  return page >= 0 && page < kPageCount;
}

}  // namespace

extern "C" void set_drawing_page(int page) {
  WindowRecord* record = lookup_window(nullptr);
  if (!valid_page(page)) return refuse(*record, "set_drawing_page: page %d is not 0 to 3", page);
  const PageLock lock(*record);
  record->drawing_page = page;
}

extern "C" void set_shown_page(int page) {
  WindowRecord* record = lookup_window(nullptr);
  if (!valid_page(page)) return refuse(*record, "set_shown_page: page %d is not 0 to 3", page);
  // Under the lock: the window thread reads shown_page when it paints.
  {
    const PageLock lock(*record);
    record->shown_page = page;
  }
  // The page lock is already released here. No smaller area can be named, since two pages may
  // differ anywhere.
  record->window_handle->invalidate(std::nullopt);
}

extern "C" int get_drawing_page(void) {
  const PageLock lock(*lookup_window(nullptr));
  return lock.record().drawing_page;
}

extern "C" int get_shown_page(void) {
  const PageLock lock(*lookup_window(nullptr));
  return lock.record().shown_page;
}

extern "C" bool close_requested(void) {
  // Reads and clears in one atomic step, so a request is reported once, even when two threads ask.
  return lookup_window(nullptr)->close_request.exchange(false);
}

extern "C" void clear_window(void) {
  WindowRecord* record = lookup_window(nullptr);
  PageLock lock(*record);
  // Fills the bitmap itself, past the page's origin and clip, so a viewport does not limit it.
  lock.drawing_page().bitmap().fill(raster::pixel_from_colorref(page_color(record->back_color)));
  refresh_area(lock, RepaintArea::whole_window());
}

extern "C" void clear_view_area(void) {
  WindowRecord* record = lookup_window(nullptr);
  PageLock lock(*record);
  raster::Page& page = lock.drawing_page();
  // The viewport in logical coordinates: its top-left corner is the origin.
  raster::Rect area{0, 0, raster::saturate(std::int64_t{record->view_right} - record->view_left),
                    raster::saturate(std::int64_t{record->view_bottom} - record->view_top)};
  page.fill_rect(area, raster::Brush::solid(page_color(record->back_color)));
  refresh_area(lock, RepaintArea::of_logical(area));
}
