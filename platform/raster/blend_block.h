#pragma once

// Internal: pictures with alpha laid over a page.

#include <cstdint>

#include "platform/raster/coords.h"
#include "platform/raster/page.h"

namespace vesk::raster {

// Lays the width x height pixels of `rgba` (rows top to bottom, four bytes each: red, green,
// blue, alpha not premultiplied) over the page with their top-left corner at logical
// `top_left`, cut to the page's bitmap and clip as put_block cuts. Each channel becomes
// (s * a + d * (255 - a)) / 255, rounded to nearest: alpha 255 copies, alpha 0 keeps the page.
void blend_block(Page& page, Point top_left, std::int64_t width, std::int64_t height,
                 const std::uint8_t* rgba);

// The pixels of a width x height block at logical `top_left` that would land on the page
// (inside its bitmap and clip), in the block's own coordinates; empty when none would.
Rect64 visible_part(const Page& page, Point top_left, std::int64_t width, std::int64_t height);

// Lays only `part` (in the block's coordinates) of a block at logical `top_left` over the page,
// as blend_block lays the whole; `rgba` holds the part's pixels alone, row after row.
void blend_part(Page& page, Point top_left, const Rect64& part, const std::uint8_t* rgba);

}  // namespace vesk::raster
