#pragma once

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
// Lets the lock go and asks for a rectangle already in window pixels to be repainted, whatever
// auto_refresh says, as a request for the whole window would be: text asks for its own box only.
void unlock_and_refresh_box(PageLock& lock, const raster::Rect& window_box);

// Sets the text alignment of the record's justification and direction on its four pages.
void apply_text_align(WindowRecord& record);
// The page alignment flags of each justification value: left, centre, right; and (in this
// order) bottom, baseline, top.
inline constexpr std::array<unsigned, 3> horiz_align_flags{raster::kAlignLeft, raster::kAlignCenter,
                                                           raster::kAlignRight};
inline constexpr std::array<unsigned, 3> vert_align_flags{
    raster::kAlignBottom, raster::kAlignBaseline, raster::kAlignTop};

}  // namespace vesk
