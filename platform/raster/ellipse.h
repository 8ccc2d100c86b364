#pragma once

// Internal: ellipses with integer radii centred on a pixel, by rows, exact for any int radii.

#include <cstdint>

#include "platform/raster/bitmap.h"
#include "platform/raster/coords.h"
#include "platform/raster/span_painter.h"

namespace vesk::raster {

// The pixels of an ellipse with radii rx, ry >= 0 around pixel (0, 0), by the midpoint rule
// evaluated exactly in integers. With F(x, y) = ry^2 x^2 + rx^2 y^2 - rx^2 ry^2, offset (x, y)
// (taken as |x|, |y|) passes where the curve is flat (ry^2 x <= rx^2 y) when F(x, y - 1/2) < 0,
// and where it is steep when F(x - 1/2, y) < 0: the midpoint between the pixel and its
// neighbour toward the centre lies inside. Each row of the disc runs from -w to w, w the largest
// x that passes on that row. The outline is the disc's pixels with a 4-neighbour outside the
// disc: an 8-connected ring one pixel thick, symmetric about both axes, reaching exactly rx and
// ry. For circles (r >= 1) it is the pixel set of the incremental midpoint circle algorithm. A
// filled ellipse is its disc, so outline and fill meet with neither gap nor overlap outside the
// outline. A zero radius gives a line of 2r + 1 pixels (one pixel when both are zero).
class EllipseShape {
 public:
  EllipseShape(std::int64_t rx, std::int64_t ry);

  std::int64_t rx() const { return rx_; }
  std::int64_t ry() const { return ry_; }

  // Half-width of the disc on the rows k and -k (k >= 0): pixels -w..w; -1 when k > ry.
  std::int64_t half_width(std::int64_t k) const;
  // The half-width of row k > 0 given that of row k - 1, which is never narrower: a few exact
  // tests instead of square roots when the radii are small.
  std::int64_t next_half_width(std::int64_t k, std::int64_t previous) const;
  bool contains(std::int64_t x, std::int64_t y) const;

  // The outline pixels of rows k and -k lie at inner <= |x| <= outer.
  struct Band {
    std::int64_t inner = 0;
    std::int64_t outer = -1;
  };
  Band outline_band(std::int64_t k) const;
  bool on_outline(std::int64_t x, std::int64_t y) const;

 private:
  std::int64_t rx_ = 0;
  std::int64_t ry_ = 0;
  UInt128 rx2_ = 0;  // rx^2
  UInt128 ry2_ = 0;  // ry^2
};

// Draws the outline in `color`, cut to `drawable` (window coordinates, inside the bitmap).
void draw_ellipse_outline(Bitmap& bitmap, const Rect& drawable, Point64 centre,
                          const EllipseShape& shape, Pixel color);
// Both at once, each pixel written once: the outline in `color`, the pixels it encloses with
// `painter`.
void fill_and_outline_ellipse(Bitmap& bitmap, const Rect& drawable, Point64 centre,
                              const EllipseShape& shape, const SpanPainter& painter, Pixel color);

}  // namespace vesk::raster
