/*
 * Turns a brush into ready pixels once, so that painting runs needs neither the brush nor the
 * page's colours again. The constructor settles on one colour or an 8 x 8 tile, and its flag picks
 * the path for later runs.
 */
#include "platform/raster/span_painter.h"

#include <algorithm>
#include <cstddef>

#include "platform/raster/span.h"

namespace vesk::raster {

// May be empty when the clip misses the bitmap.
Rect drawable_area(const Page& page) {
  const Rect bounds = page.bitmap().bounds();
  return page.clip() ? bounds.intersected(*page.clip()) : bounds;
}

SpanPainter::SpanPainter(const Page& page, const Brush& brush) {
  const Pixel background = pixel_from_colorref(page.background_color());
  switch (brush.kind) {
    case Brush::Kind::solid:
      color_ = pixel_from_colorref(brush.color);
      return;
    case Brush::Kind::hatch:
      tile_ = hatch_tile(brush.hatch, pixel_from_colorref(brush.color), background);
      break;
    case Brush::Kind::pattern:
      tile_ = pattern_tile(brush.rows, pixel_from_colorref(page.text_color()), background);
      break;
  }
  // A tile of one colour (a pattern whose two colours agree) paints as fast as a solid brush.
  solid_ = std::all_of(tile_.begin(), tile_.end(), [&](Pixel p) { return p == tile_[0]; });
  // Read only when solid_ is true.
  color_ = tile_[0];
}

// Window pixel (13, 10) takes tile row 2, column 5, which is tile_[21], wherever the run starts,
// so neighbouring runs join without a seam.
void SpanPainter::paint_tiled(Bitmap& bitmap, int y, std::int64_t x0, std::int64_t x1) const {
  Pixel* row = bitmap.scanline(y);
  const Pixel* tile_row = tile_.data() + (y & 7) * 8;
  for (std::int64_t x = x0; x <= x1; ++x) row[x] = tile_row[x & 7];
}

}  // namespace vesk::raster
