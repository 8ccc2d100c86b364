/*
 * Copies a rectangle of a window's drawing or shown page into a new bitmap. The record is held
 * first, then locked, then checked for pages, because the window may close while the lock is
 * awaited.
 */
#include "graphics/export/capture.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/window/window_list.h"

namespace vesk {

std::optional<Capture> capture_area(desktop::Window* window, bool use_drawing_page, int x1, int y1,
                                    int x2, int y2) {
  RecordRef held =
      window != nullptr ? hold_record(window) : lookup_window(nullptr)->shared_from_this();
  if (held == nullptr) return std::nullopt;
  WindowRecord& record = *held;
  PageLock lock(record);
  if (!lock.has_pages()) return std::nullopt;
  // Moving the reference leaves `record` valid, since the capture now keeps the object alive.
  Capture capture{std::move(held), std::move(lock), {}, 0, 0};

  const auto& source = *record.page_dc[static_cast<std::size_t>(
      use_drawing_page ? record.drawing_page : record.shown_page)];
  const auto clamp_x = [&](int x) { return std::clamp(x, 0, record.width - 1); };
  const auto clamp_y = [&](int y) { return std::clamp(y, 0, record.height - 1); };
  x1 = clamp_x(x1);
  x2 = clamp_x(x2);
  y1 = clamp_y(y1);
  y2 = clamp_y(y2);
  const int left = std::min(x1, x2);
  const int top = std::min(y1, y2);
  // Both corners count, so x 10 and 12 give width 3 and equal corners give 1. Clamping first keeps
  // the subtraction from overflowing.
  capture.width = std::abs(x2 - x1) + 1;
  capture.height = std::abs(y2 - y1) + 1;

  capture.bitmap = raster::Bitmap(capture.width, capture.height);
  // Bitmap pixels at the client corners, whatever the page's origin: a capture holds what the
  // window shows, exactly as painting copies it.
  raster::copy_block(capture.bitmap, {0, 0}, source.bitmap(),
                     raster::Rect{left, top, left + capture.width, top + capture.height});
  return capture;
}

}  // namespace vesk
