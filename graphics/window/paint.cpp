#include "graphics/window/paint.h"

#include "graphics/window/window_list.h"
#include "platform/desktop/messages.h"
#include "platform/desktop/queue.h"
#include "platform/raster/bitmap.h"

namespace vesk {

void refresh_area(raster::Rect* area) {
  PageLock lock(*lookup_window(nullptr));
  if (area == nullptr) {
    refresh_area(lock, RepaintArea::whole_window());
    return;
  }
  *area = lock.drawing_page().to_window(*area);
  refresh_area(lock, RepaintArea::of_window_box(*area));
}

void request_repaint(PageLock lock, const RepaintArea& area) {
  const raster::Page& page = lock.drawing_page();
  const WindowArea a = window_area(lock, area);
  const std::int64_t width = page.bitmap().width();
  const std::int64_t height = page.bitmap().height();
  const auto cut = [](std::int64_t v, std::int64_t limit) {
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, limit));
  };
  const raster::Rect box{cut(a.left, width), cut(a.top, height), cut(a.right, width),
                         cut(a.bottom, height)};
  if (box.empty()) {
    lock.unlock();
    return;
  }
  show_or_invalidate(std::move(lock), box);
}

void show_or_invalidate(PageLock lock, raster::Rect window_box) {
  WindowRecord& record = lock.record();
  desktop::Window* window = record.window_handle;
  const bool first = window->add_update(window_box);
  // A closed window's calls take the full way, where they find it closed.
  const raster::Bitmap& page = lock.drawing_page().bitmap();
  record.whole_window_requested =
      lock.has_pages() && window->update_covers(0, 0, page.width(), page.height());
  if (!first) {
    // The paint that the region's first request asked for takes this one as well.
    lock.unlock();
    return;
  }
  if (const std::optional<desktop::PaintContext> paint = window->begin_paint_if_due()) {
    finish_paint(lock, *paint);
    return;
  }
  // Woken after the lock has gone, so that the window thread does not wake only to wait for it.
  lock.unlock();
  window->wake_for_paint();
}

void paint_window(desktop::Window* window) {
  WindowRecord* record = lookup_window(window);
  if (record == nullptr) {
    desktop::default_window_procedure(window, desktop::WM_PAINT, 0, 0);
    return;
  }
  PageLock lock(*record);
  finish_paint(lock, window->begin_paint());
}

void finish_paint(PageLock& lock, const desktop::PaintContext& paint) {
  WindowRecord& record = lock.record();
  // The paint has taken the update region: requests have to look at their boxes again.
  record.whole_window_requested = false;
  desktop::Window* const window = record.window_handle;
  const auto& shown = record.page_dc[static_cast<std::size_t>(record.shown_page)];
  if (shown) {
    // Copied in bitmap pixels, not through the page's origin: client pixel (x, y) shows page
    // pixel (x, y) whatever the viewport.
    raster::copy_block(*paint.screen, {paint.rect.left, paint.rect.top}, shown->bitmap(),
                       paint.rect);
  }
  // The screen is this paint's own: showing it needs the pages no longer, and drawing goes on
  // while the display takes it.
  lock.unlock();
  window->end_paint(paint);
}

}  // namespace vesk
