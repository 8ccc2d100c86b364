#pragma once

// Internal: rectangle fills with solid colours and 8x8 tiles.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>

#include "platform/raster/bitmap.h"
#include "platform/raster/brush.h"
#include "platform/raster/span.h"

namespace vesk::raster {

// 8x8 pixels, row by row: pixel (x, y) of the window takes tile[(y mod 8) * 8 + x mod 8].
using Tile = std::array<Pixel, 64>;

// The tile of a hatch: lines in `line`, spaces in `space`. Rows and columns mod 8: horizontal
// y = 0; vertical (in cross) x = 0; rising x + y = 7; falling x = y; diagonal cross both diagonals.
Tile hatch_tile(Hatch hatch, Pixel line, Pixel space);
// The tile of a pattern brush: a 0 bit takes `zero`, a 1 bit `one`; bit 7 is the leftmost pixel.
Tile pattern_tile(const std::array<std::uint8_t, 8>& rows, Pixel zero, Pixel one);

// Rows of 4 * kLead + 1 to 4 * kLead + 4 pixels (with kLead 1, rows of 4 as well): kLead
// four-pixel stores from the row's start and one ending at its end, no loop within a row.
template <int kLead>
[[gnu::always_inline]] inline void fill_short_rows(Pixel* row, std::size_t stride, int height,
                                                   std::size_t width, const Quad& quad) {
  for (int y = 0; y < height; ++y, row += stride) {
    for (int k = 0; k < kLead; ++k) std::memcpy(row + 4 * k, quad.data(), sizeof quad);
    std::memcpy(row + width - 4, quad.data(), sizeof quad);
  }
}

// `area` must lie inside the bitmap. Inline: a small bar is bound by its stores, and a call's
// saved registers and return address are stores too.
[[gnu::always_inline]] inline void fill_solid(Bitmap& bitmap, const Rect& area, Pixel color) {
  assert(bitmap.holds(area));
  const auto width = static_cast<std::size_t>(area.width());
  if (width == static_cast<std::size_t>(bitmap.width())) {  // whole rows: one run
    fill_span(bitmap.scanline(area.top), width * static_cast<std::size_t>(area.height()), color);
    return;
  }
  Pixel* row = bitmap.scanline(area.top) + area.left;
  const auto stride = static_cast<std::size_t>(bitmap.width());
  if (width >= kQuadRunMin && width <= kQuadRunMax) {  // a small bar: decided once, not per row
    const Quad quad{color, color, color, color};
    const auto height = static_cast<int>(area.height());
    switch ((width - 1) / 4) {
      case 0:
      case 1:
        return fill_short_rows<1>(row, stride, height, width, quad);
      case 2:
        return fill_short_rows<2>(row, stride, height, width, quad);
      case 3:
        return fill_short_rows<3>(row, stride, height, width, quad);
      default:
        for (int y = area.top; y < area.bottom; ++y, row += stride) fill_quads(row, width, quad);
        return;
    }
  }
  for (int y = area.top; y < area.bottom; ++y, row += stride) fill_span(row, width, color);
}
void fill_tiled(Bitmap& bitmap, const Rect& area, const Tile& tile);

}  // namespace vesk::raster
