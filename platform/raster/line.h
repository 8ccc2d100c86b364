#pragma once

// Internal: lines in window coordinates, clipped exactly.

#include <cstdint>
#include <optional>

#include "platform/raster/bitmap.h"
#include "platform/raster/coords.h"
#include "platform/raster/dash.h"

namespace vesk::raster {

// The pixels of the one-pixel line from a to b, numbered 0..length() along the major axis (x
// when |dx| >= |dy|). Pixel i sits at major coordinate a + i and at the minor coordinate of the
// ideal line rounded to the nearest pixel; an exact half rounds toward the smaller coordinate,
// so a line covers the same pixels whichever way it is drawn. Exact for any 64-bit window
// coordinates whose differences fit in 62 bits.
class LineRaster {
 public:
  LineRaster(Point64 a, Point64 b);

  std::int64_t length() const { return length_; }
  Point64 pixel(std::int64_t i) const;

  struct Range {
    std::int64_t first = 0;
    std::int64_t last = 0;
  };
  // The indexes whose pixels lie in `box`: since the minor coordinate never goes back, those
  // form one range. Found by solving the rounding for the box edges, not by stepping.
  std::optional<Range> visible(const Rect64& box) const;

  // Sets pixels first..last (a visible range) of `bitmap`, or, where `dashes` is not solid, those
  // of them that the dash pattern covers, the pattern starting at pixel 0.
  void draw(Bitmap& bitmap, Range range, Pixel color, const DashPattern& dashes) const;

 private:
  // Minor offset of pixel i, and the remainder of its rounding (0 <= rem < 2 * length).
  struct Minor {
    std::int64_t steps = 0;
    std::int64_t rem = 0;
  };
  Minor minor_at(std::int64_t i) const;
  std::int64_t first_reaching(std::int64_t steps) const;
  std::int64_t last_within(std::int64_t steps) const;

  bool x_major_ = true;
  std::int64_t major0_ = 0;  // start coordinates on each axis
  std::int64_t minor0_ = 0;
  int major_sign_ = 1;
  int minor_sign_ = 1;
  std::int64_t length_ = 0;  // |major delta|
  std::int64_t rise_ = 0;    // |minor delta| <= length_
  std::int64_t bias_ = 0;    // -1 rounds halves down, 0 up (in minor steps)
};

// One-pixel pen: both end points included; dashes follow `dashes`, which must be built with join
// gap 1. `drawable` must lie inside the bitmap.
void draw_thin_line(Bitmap& bitmap, const Rect& drawable, Point64 a, Point64 b, Pixel color,
                    const DashPattern& dashes);

// Pen of `width` > 1: every dash is a rectangle `width` wide around the line, reaching width / 2
// beyond both ends of the dash (square caps). A pixel is painted when its centre lies inside;
// centres on a left or top edge count, those on a right or bottom edge do not. `dashes` must be
// built with join gap `width`, and `drawable` must lie inside the bitmap.
void draw_wide_line(Bitmap& bitmap, const Rect& drawable, Point64 a, Point64 b, std::int64_t width,
                    Pixel color, const DashPattern& dashes);

}  // namespace vesk::raster
