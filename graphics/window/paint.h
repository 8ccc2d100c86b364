#pragma once

// How a drawing reaches the screen. A drawing call changes the drawing page under the page lock
// and ends in refresh_area, which turns its box into window pixels and adds it to the window's
// update region, the one record of what is left to paint. Only the request that finds the region
// empty goes further: when the window thread is idle and the window's frame has come, the
// calling thread paints at once (the program sees its drawing without waiting for the window
// thread); otherwise the window thread is woken and paints at its frame (paint_window). A
// request inside what is already asked for costs one load. Every paint copies the update region
// from the shown page to the screen under the page lock (finish_paint) and then shows it, so
// however many requests come between two paints, they make one paint of their union. The
// busiest calls (lines, bars) look at their request before they draw (repaint_settled): under
// the lock the region only grows, and the usual call then has only the lock left to let go.
// Once the region holds the whole window, the record says so (whole_window_requested) until the
// next paint, and those calls look at that flag instead of their boxes.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "graphics/window/page_lock.h"
#include "graphics/window/window_list.h"
#include "graphics/window/window_record.h"
#include "platform/desktop/window.h"
#include "platform/raster/geometry.h"

namespace vesk {

// What a drawing call asks to have repainted: a box whose right and bottom are excluded, in 64
// bits so that nothing has saturated on the way, either in logical coordinates of the drawing
// page or already in window pixels. Requests are made only while auto_refresh is set, except the
// forced ones: the whole window (the repaint request without an area) and text, which narrows
// that request to its own box.
struct RepaintArea {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;
  bool logical = true;
  bool forced = false;

  static constexpr RepaintArea of_logical(const raster::Rect& r) {
    return {r.left, r.top, r.right, r.bottom, true, false};
  }
  static constexpr RepaintArea of_window_box(const raster::Rect& r) {
    return {r.left, r.top, r.right, r.bottom, false, false};
  }
  static constexpr RepaintArea of_text(const raster::Rect& r) {
    return {r.left, r.top, r.right, r.bottom, false, true};
  }
  static constexpr RepaintArea whole_window() {
    constexpr std::int64_t far = std::numeric_limits<std::int32_t>::max();
    return {0, 0, far, far, false, true};
  }
  // A line from `a` to `b`: the box of its two end points, both included, grown on every side
  // by the width of a wide pen, which reaches past that box: its square caps by half the width,
  // their corners by up to width / sqrt(2). Lines run either way as often, so which end is the
  // smaller goes into masks, not into a branch that the processor would guess wrong half the
  // time.
  static constexpr RepaintArea of_line(raster::Point a, raster::Point b, std::int32_t pen_width) {
    const std::int64_t dx = std::int64_t{b.x} - a.x;
    const std::int64_t dy = std::int64_t{b.y} - a.y;
    const std::int64_t back_x = dx & (dx >> 63);  // dx when b is left of a, else 0
    const std::int64_t back_y = dy & (dy >> 63);
    const std::int64_t reach = pen_width > 1 ? pen_width : 0;
    return {a.x + back_x - reach,
            a.y + back_y - reach,
            std::int64_t{b.x} - back_x + 1 + reach,
            std::int64_t{b.y} - back_y + 1 + reach,
            true,
            false};
  }
};

// The repaint request of a drawing call that holds the page lock, the one way from a page to
// the screen: converts `area` to window pixels, cuts it to the page, adds it to the update
// region when the shown page is the drawing page, and lets the lock go. Always inline: every
// drawing call ends here, and the kind of its area is known where it is called.
[[gnu::always_inline]] inline void refresh_area(PageLock& lock, const RepaintArea& area);

// Whether a request for `area` would change nothing: the update region holds the whole window
// (one flag), nothing is shown of the drawing (auto refresh is off, or the drawing page is not
// the shown one) or the update region holds its box already. The region only grows while the page
// lock is held (a paint takes it under the lock), so a drawing call may ask this before it draws;
// when true, all that is left after the drawing is to let the lock go, and nothing of the box has
// to live across the drawing.
[[gnu::always_inline]] inline bool repaint_settled(const PageLock& lock, const RepaintArea& area);
// The quick way in of the busiest drawing calls (lines, bars, pixels) on the thread that opened or
// selected the window: the page lock taken the favoured way (the opener's) while the whole
// window is asked for already, so that nothing is left but the drawing and the release. Empty,
// with nothing held, when any of that does not hold: the call then takes its full way
// (lookup_window, PageLock, repaint_settled), which gives the same pixels. A closed window is
// never settled (its teardown clears the flag as the pages go), so a hold always has pages.
class SettledHold {
 public:
  SettledHold() {
    const detail::ThisThreadWindow& mine = detail::this_thread_window;
    WindowRecord* record = mine.record;
    if (!mine.chosen || record == nullptr || !record->page_mutex->try_enter_favoured()) return;
    if (record->whole_window_requested) [[likely]] {
      record_ = record;
      return;
    }
    record->page_mutex->leave_favoured();
  }
  ~SettledHold() {
    if (record_ != nullptr) record_->page_mutex->leave_favoured();
  }
  SettledHold(const SettledHold&) = delete;
  SettledHold& operator=(const SettledHold&) = delete;

  explicit operator bool() const { return record_ != nullptr; }
  raster::Page& drawing_page() const {
    return *record_->page_dc[static_cast<std::size_t>(record_->drawing_page)];
  }

 private:
  WindowRecord* record_ = nullptr;
};

// The rest of refresh_area, for a request that is not settled (the first after a paint, or one
// that grows the region): converts `area` to window pixels, cuts it to the page, adds it and
// lets the lock go. Out of line: a drawing call's usual way ends before it.
void request_repaint(PageLock lock, const RepaintArea& area);

// The request on its own: asks for a logical rectangle (null: the whole window) of the current
// window to be repainted; a non-null `area` holds window coordinates afterwards. Takes the page
// lock for the conversion.
void refresh_area(raster::Rect* area);

// The end of a request that the update region does not hold yet: adds the window box (in window
// pixels, within the page), then paints at once on this thread when the region was empty, the
// window thread is idle and the frame has come, else wakes the window thread when the region
// was empty. Takes the lock over and lets it go. (By value, as the box: neither the caller's lock
// nor its box then has to live in memory on the way that does not come here.)
void show_or_invalidate(PageLock lock, raster::Rect window_box);

// The window thread's paint (its paint message): takes the page lock without limit and paints.
void paint_window(desktop::Window* window);
// Ends a paint begun under `lock`: copies its rectangle from the shown page to the screen, lets
// the pages go and shows the screen.
void finish_paint(PageLock& lock, const desktop::PaintContext& paint);

// A request's box in window pixels, before it is cut to the page.
struct WindowArea {
  std::int64_t left, top, right, bottom;
};
inline WindowArea window_area(const PageLock& lock, const RepaintArea& area) {
  // The page only for a logical area: a window box needs nothing looked up.
  const raster::Point origin = area.logical ? lock.drawing_page().origin() : raster::Point{};
  return {area.left + origin.x, area.top + origin.y, area.right + origin.x, area.bottom + origin.y};
}

inline bool repaint_settled(const PageLock& lock, const RepaintArea& area) {
  const WindowRecord& record = lock.record();
  if (record.whole_window_requested) return true;
  if ((!area.forced && !record.auto_refresh) || record.shown_page != record.drawing_page) {
    return true;
  }
  // Most requests between two paints fall inside what is asked for already. That is looked at
  // before the box is cut to the page: the region lies within the page, so a box that reaches
  // past it takes the long way, which cuts it.
  const WindowArea a = window_area(lock, area);
  return record.window_handle->update_covers(a.left, a.top, a.right, a.bottom);
}

inline void refresh_area(PageLock& lock, const RepaintArea& area) {
  if (repaint_settled(lock, area)) {
    lock.unlock();
    return;
  }
  request_repaint(std::move(lock), area);
}

}  // namespace vesk
