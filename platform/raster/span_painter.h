#pragma once

// Internal: what the shape fills need of a page: the writable area and a brush turned into
// pixels for runs of a row.

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "platform/raster/fill.h"
#include "platform/raster/page.h"
#include "platform/raster/span.h"

namespace vesk::raster {

// The window rectangle a page may write: its bitmap, cut by its clip.
Rect drawable_area(const Page& page);

// Paints runs of pixels with a brush as Page::fill_rect would: solid colours as they are,
// hatches and patterns on the 8-pixel grid anchored at window pixel (0, 0), with the page's
// text colour in the 0 bits of a pattern and its background colour in the spaces.
class SpanPainter {
 public:
  SpanPainter(const Page& page, const Brush& brush);
  explicit SpanPainter(Pixel solid) : solid_(true), color_(solid) {}

  // Paints x0 <= x <= x1 of row y; the run must lie inside the bitmap.
  void paint(Bitmap& bitmap, int y, std::int64_t x0, std::int64_t x1) const {
    if (x1 < x0) return;
    assert(y >= 0 && y < bitmap.height() && x0 >= 0 && x1 < bitmap.width());
    if (solid_) {
      fill_span(bitmap.scanline(y) + x0, static_cast<std::size_t>(x1 - x0 + 1), color_);
    } else {
      paint_tiled(bitmap, y, x0, x1);
    }
  }

  // Paints `count` rows from row y, each from x0 to x1 as `ends()` returns them, called once
  // per row in order: the brush is looked at once for all the rows.
  template <class Ends>
  void paint_rows(Bitmap& bitmap, int y, int count, Ends ends) const {
    if (solid_) {
      const auto stride = static_cast<std::size_t>(bitmap.width());
      std::size_t row = static_cast<std::size_t>(y) * stride;
      for (int k = 0; k < count; ++k, row += stride) {
        const auto [x0, x1] = ends();
        if (x0 <= x1)
          fill_span(bitmap.data() + row + x0, static_cast<std::size_t>(x1 - x0 + 1), color_);
      }
    } else {
      for (int k = 0; k < count; ++k) {
        const auto [x0, x1] = ends();
        if (x0 <= x1) paint_tiled(bitmap, y + k, x0, x1);
      }
    }
  }

 private:
  void paint_tiled(Bitmap& bitmap, int y, std::int64_t x0, std::int64_t x1) const;

  bool solid_ = true;
  Pixel color_ = 0;
  Tile tile_{};
};

}  // namespace vesk::raster
