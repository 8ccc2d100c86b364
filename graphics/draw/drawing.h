#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "graphics/window/page_lock.h"
#include "graphics/window/window_record.h"
#include "platform/raster/color.h"
#include "platform/raster/geometry.h"
#include "platform/raster/page.h"
#include "platform/raster/pen.h"
#include "vesk/graphics.h"

namespace vesk {

// The 16-colour palette of the process, 0x00BBGGRR; written by every reset of a window's
// drawing state, zero before the first one.
extern std::array<std::int32_t, 16> palette;

// 0 to 15 through the palette; any other value keeps its low 24 bits as 0x00BBGGRR.
std::int32_t palette_rgb(Color color);
// The same as a page attribute colour.
inline raster::ColorRef page_color(Color color) {
  return static_cast<raster::ColorRef>(palette_rgb(color));
}

// Runs `draw` with the page's brush. A pattern paints its 0 bits in the page's text colour, so
// for a pattern that colour is the fill colour for the time of the fill, then the drawing colour
// again; no other brush reads it, so for them it is left as it is.
template <class Draw>
void with_fill_brush(const WindowRecord& record, raster::Page& page, Draw draw) {
  const raster::Brush& brush = page.brush();
  const bool pattern = brush.kind == raster::Brush::Kind::pattern;
  if (pattern) page.set_text_color(page_color(record.fill_color));
  draw(brush);  // once, so that it is inlined: a bar's fill is most of the call
  if (pattern) page.set_text_color(page_color(record.draw_color));
}

// Rebuilds the pens of the current window's four pages from its colour, dash style and width.
void apply_pen();
// Fills `out` from the current window's dash_bits and returns it.
raster::DashArray& dashes_from_bits(raster::DashArray& out);
// The dash array of a 16-bit pattern, bit 0 first: each set bit stands for one drawn pixel.
raster::DashArray dash_array_for_bits(std::int32_t bits);

// Asks for a logical rectangle (null: the whole window) of the current window to be repainted.
// A non-null area holds window coordinates afterwards.
void refresh_area(raster::Rect* area);
// The end of a drawing call that holds the page lock: converts `area` as refresh_area does
// (with the page it holds, so the lock is not taken a second time), lets the lock go and asks
// for the repaint.
void unlock_and_refresh(PageLock& lock, raster::Rect* area);
// The end of the first drawing since the last paint, whose window box is `window_box`: painted
// at once by this thread when the window's next frame has come (the program sees its drawing
// with no wait for the window thread), else the window is asked to paint it at its frame.
// Lets the lock go.
void show_or_invalidate(PageLock& lock, const raster::Rect& window_box);
// The end of every drawing call on its way to the screen: merges `box`, in window pixels and
// within the page, into what the record has left to paint, under the lock already held, and
// lets the lock go. Only the first drawing since the last paint paints or asks the window for a
// paint; that paint takes the rest from the record. Always inline, as the two below: every
// drawing call ends here.
[[gnu::always_inline]] inline void unlock_and_merge(PageLock& lock, const raster::Rect& box) {
  WindowRecord& record = lock.record();
  if (record.shown_page != record.drawing_page || box.empty()) {
    lock.unlock();
    return;
  }
  const bool first = record.unpainted.empty();
  record.unpainted = record.unpainted.united(box);
  if (first) {
    show_or_invalidate(lock, box);
    return;
  }
  lock.unlock();
}

// Lets the lock go and asks for a rectangle already in window pixels to be repainted, whatever
// auto_refresh says, as a request for the whole window would be: text asks for its own box only.
inline void unlock_and_refresh_box(PageLock& lock, const raster::Rect& window_box) {
  unlock_and_merge(lock, window_box.intersected(lock.drawing_page().bitmap().bounds()));
}

// unlock_and_refresh for a logical area whose left, top, right and bottom are given exactly
// (right and bottom excluded; 64 bits, so nothing has saturated): converted and cut to the page
// in one step, the same box the saturating conversion gives.
[[gnu::always_inline]] inline void unlock_and_refresh_exact(PageLock& lock, std::int64_t left,
                                                            std::int64_t top, std::int64_t right,
                                                            std::int64_t bottom) {
  if (!lock.record().auto_refresh) {
    lock.unlock();
    return;
  }
  const raster::Page& page = lock.drawing_page();
  const raster::Point origin = page.origin();
  const std::int64_t width = page.bitmap().width();
  const std::int64_t height = page.bitmap().height();
  const auto cut = [](std::int64_t v, std::int64_t limit) {
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, limit));
  };
  unlock_and_merge(lock, {cut(left + origin.x, width), cut(top + origin.y, height),
                          cut(right + origin.x, width), cut(bottom + origin.y, height)});
}

// unlock_and_refresh for an area already in window pixels and within the page.
[[gnu::always_inline]] inline void unlock_and_refresh_cut(PageLock& lock,
                                                          const raster::Rect& window_box) {
  if (!lock.record().auto_refresh) {
    lock.unlock();
    return;
  }
  unlock_and_merge(lock, window_box);
}

// The repaint area of a line: the box of its two end points, both included, grown on every side
// by the width of a wide pen, which reaches past that box: its square caps by half the width,
// their corners by up to width / sqrt(2). Lines run either way as often, so which end is the
// smaller goes into masks, not into a branch that the processor would guess wrong half the time.
[[gnu::always_inline]] inline void unlock_and_refresh_line(PageLock& lock, raster::Point a,
                                                           raster::Point b) {
  const std::int64_t dx = std::int64_t{b.x} - a.x;
  const std::int64_t dy = std::int64_t{b.y} - a.y;
  const std::int64_t back_x = dx & (dx >> 63);  // dx when b is left of a, else 0
  const std::int64_t back_y = dy & (dy >> 63);
  const std::int32_t width = lock.record().pen_width;
  const std::int64_t reach = width > 1 ? width : 0;
  unlock_and_refresh_exact(lock, a.x + back_x - reach, a.y + back_y - reach,
                           std::int64_t{b.x} - back_x + 1 + reach,
                           std::int64_t{b.y} - back_y + 1 + reach);
}

// Sets the text alignment of the record's justification and direction on its four pages.
void apply_text_align(WindowRecord& record);
// The page alignment flags of each justification value: left, centre, right; and (in this
// order) bottom, baseline, top.
inline constexpr std::array<unsigned, 3> horiz_align_flags{raster::kAlignLeft, raster::kAlignCenter,
                                                           raster::kAlignRight};
inline constexpr std::array<unsigned, 3> vert_align_flags{
    raster::kAlignBottom, raster::kAlignBaseline, raster::kAlignTop};

}  // namespace vesk
