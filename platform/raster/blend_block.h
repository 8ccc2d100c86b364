#pragma once

// Internal: pictures with alpha laid over a page.

#include <cstdint>

#include "platform/raster/page.h"

namespace vesk::raster {

// Lays the width x height pixels of `rgba` (rows top to bottom, four bytes each: red, green,
// blue, alpha not premultiplied) over the page with their top-left corner at logical
// `top_left`, cut to the page's bitmap and clip as put_block cuts. Each channel becomes
// (s * a + d * (255 - a)) / 255, rounded to nearest: alpha 255 copies, alpha 0 keeps the page.
void blend_block(Page& page, Point top_left, std::int64_t width, std::int64_t height,
                 const std::uint8_t* rgba);

}  // namespace vesk::raster
