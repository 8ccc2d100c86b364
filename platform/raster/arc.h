#pragma once

// Internal: arcs and pie slices of circles, angles in whole degrees counter-clockwise from
// 3 o'clock (with y growing down the screen, 90 degrees points up).

#include <cstdint>

#include "platform/raster/ellipse.h"

namespace vesk::raster {

// The outline pixel of `circle` nearest to the ideal point at `degrees` (an offset from the
// centre); among equally near ones, the first from the top and then from the left.
Point64 nearest_outline_pixel(const EllipseShape& circle, std::int64_t degrees);

// The offsets from the centre that lie counter-clockwise from `start` to `end` (two outline
// pixels), both included. The sweep is (end_degrees - start_degrees) mod 360, and a whole turn
// when that difference is a non-zero multiple of 360, or when both ends fall on one pixel and
// the sweep is at least half a turn. A sweep that ends on its start pixel holds that pixel only.
class Sector {
 public:
  Sector(const EllipseShape& circle, std::int64_t start_degrees, std::int64_t end_degrees);

  Point64 start() const { return start_; }
  Point64 end() const { return end_; }
  bool full() const { return full_; }
  // The centre (0, 0) is not on any direction; callers decide about it.
  bool contains(Point64 offset) const;

 private:
  int half(Point64 v) const;

  Point64 start_;
  Point64 end_;
  bool full_ = false;
  bool single_ = false;
};

// The outline pixels of `circle` in `sector`, cut to `drawable`.
void draw_arc_pixels(Bitmap& bitmap, const Rect& drawable, Point64 centre,
                     const EllipseShape& circle, const Sector& sector, Pixel color);
// The disc pixels of `circle` in `sector`, and the centre, painted with `painter`.
void fill_sector(Bitmap& bitmap, const Rect& drawable, Point64 centre, const EllipseShape& circle,
                 const Sector& sector, const SpanPainter& painter);

}  // namespace vesk::raster
