#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

#include "graphics/window/page_lock.h"
#include "graphics/window/paint.h"
#include "graphics/window/window_record.h"
#include "platform/raster/color.h"
#include "platform/raster/geometry.h"
#include "platform/raster/page.h"
#include "platform/raster/pen.h"
#include "vesk/graphics.h"

namespace vesk {

// The 16-colour palette of the process, 0x00BBGGRR; written by every reset of a window's
// drawing state, zero before the first one. Atomic entries: any thread may reset a window while
// others draw.
extern std::array<std::atomic<std::int32_t>, 16> palette;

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

// Rebuilds the pens of the window's four pages from its colour, dash style and width, under the
// lock the caller holds.
void apply_pen(const PageLock& lock);
// Fills `out` from the current window's dash_bits and returns it.
raster::DashArray& dashes_from_bits(raster::DashArray& out);
// The dash array of a 16-bit pattern, bit 0 first: each set bit stands for one drawn pixel.
raster::DashArray dash_array_for_bits(std::int32_t bits);

// Sets the text alignment of the record's justification and direction on its four pages; the
// caller holds the page lock.
void apply_text_align(WindowRecord& record);
// The page alignment flags of each justification value: left, centre, right; and (in this
// order) bottom, baseline, top.
inline constexpr std::array<unsigned, 3> horiz_align_flags{raster::kAlignLeft, raster::kAlignCenter,
                                                           raster::kAlignRight};
inline constexpr std::array<unsigned, 3> vert_align_flags{
    raster::kAlignBottom, raster::kAlignBaseline, raster::kAlignTop};

}  // namespace vesk
