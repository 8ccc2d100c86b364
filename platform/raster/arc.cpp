/*
 * Picks the pixels of a circle's outline or disc that lie between two angles and paints them row
 * by row. A sector first turns its angles into two outline pixels, then tests offsets with exact
 * 128-bit products, so no pixel needs trigonometry or rounding. Both drawing functions clip to the
 * drawable area, which must lie inside the bitmap because rows are written unchecked.
 */
#include "platform/raster/arc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vesk::raster {
namespace {

// Offsets are screen offsets (y down); these work on the mathematical vector (x, -y).
Int128 cross(Point64 u, Point64 v) {
  // Positive when v is less than half a turn counter-clockwise from u on screen: u = (5, 0) and v
  // = (0, -5), straight up, give 25.
  return Int128{u.y} * v.x - Int128{u.x} * v.y;
}
Int128 dot(Point64 u, Point64 v) {
  return Int128{u.x} * v.x + Int128{u.y} * v.y;
}
bool same(Point64 a, Point64 b) {
  return a.x == b.x && a.y == b.y;
}

std::int64_t sweep_of(std::int64_t start, std::int64_t end) {
  const std::int64_t d = end - start;
  // The second remainder handles negative differences: 350 to 10 gives -340, then 20. From 0 to
  // 720 gives 0 with a non-zero difference, so it counts as a whole turn.
  const std::int64_t sweep = ((d % 360) + 360) % 360;
  return (sweep == 0 && d != 0) ? 360 : sweep;
}

}  // namespace

Point64 nearest_outline_pixel(const EllipseShape& circle, std::int64_t degrees) {
  const long double angle = static_cast<long double>(((degrees % 360) + 360) % 360) *
                            std::numbers::pi_v<long double> / 180.0L;
  const long double r = static_cast<long double>(circle.rx());
  const long double ideal_x = r * std::cos(angle);
  const long double ideal_y = -r * std::sin(angle);
  const auto row = static_cast<std::int64_t>(std::llround(ideal_y));
  Point64 best;
  long double best_distance = -1;
  // Only rows within two of the ideal point's row are searched, cut to those the circle has.
  for (std::int64_t y = std::max(row - 2, -circle.ry()); y <= std::min(row + 2, circle.ry()); ++y) {
    const EllipseShape::Band band = circle.outline_band(y);
    const auto nearest_in = [&](std::int64_t x0, std::int64_t x1) {
      const auto want = static_cast<std::int64_t>(std::llround(ideal_x));
      const std::int64_t x = std::clamp(want, x0, x1);
      // The rounded x is nearest on the row except where rounding ties; look at both sides.
      for (std::int64_t c : {x - 1, x, x + 1}) {
        if (c < x0 || c > x1) continue;
        const long double dx = static_cast<long double>(c) - ideal_x;
        const long double dy = static_cast<long double>(y) - ideal_y;
        const long double distance = dx * dx + dy * dy;
        // The strict comparison keeps the first of equally near pixels, which the scan order makes
        // the topmost, then the leftmost.
        if (best_distance < 0 || distance < best_distance) {
          best_distance = distance;
          best = {c, y};
        }
      }
    };
    nearest_in(-band.outer, -band.inner);
    nearest_in(band.inner, band.outer);
  }
  return best;
}

Sector::Sector(const EllipseShape& circle, std::int64_t start_degrees, std::int64_t end_degrees)
    : start_(nearest_outline_pixel(circle, start_degrees)),
      end_(nearest_outline_pixel(circle, end_degrees)) {
  const std::int64_t sweep = sweep_of(start_degrees, end_degrees);
  if (sweep == 360) {
    full_ = true;
  } else if (same(start_, end_)) {
    // On a small circle both angles can round to one pixel, and only the sweep tells the cases
    // apart: 350 degrees is the full circle, 10 degrees just that pixel.
    full_ = sweep >= 180;
    single_ = !full_;
  }
}

// 0 for directions in the half turn counter-clockwise from the start (the start included),
// 1 for the other half.
int Sector::half(Point64 v) const {
  const Int128 c = cross(start_, v);
  // A zero cross product means the start's direction or its opposite; the dot product puts the
  // opposite in the second half.
  return (c > 0 || (c == 0 && dot(start_, v) > 0)) ? 0 : 1;
}

bool Sector::contains(Point64 offset) const {
  if (full_) return true;
  if (same(offset, start_)) return true;
  if (single_ || (offset.x == 0 && offset.y == 0)) return false;
  const int h = half(offset);
  const int h_end = half(end_);
  // In different halves, the offset is inside only if its half comes first. In the same half, the
  // end must not lie clockwise of it. With start (5, 0) and end (0, 5), offset (-5, 0) shares half
  // 1 with the end and gives 25, so it is in; (4, 3) gives -20 and is out.
  if (h != h_end) return h < h_end;
  return cross(offset, end_) >= 0;
}

void draw_arc_pixels(Bitmap& bitmap, const Rect& drawable, Point64 centre,
                     const EllipseShape& circle, const Sector& sector, Pixel color) {
  const std::int64_t top = std::max<std::int64_t>(drawable.top, centre.y - circle.ry());
  const std::int64_t bottom = std::min<std::int64_t>(drawable.bottom - 1, centre.y + circle.ry());
  for (std::int64_t y = top; y <= bottom; ++y) {
    const EllipseShape::Band band = circle.outline_band(y - centre.y);
    Pixel* row = bitmap.scanline(static_cast<int>(y));
    const auto run = [&](std::int64_t x0, std::int64_t x1) {
      x0 = std::max<std::int64_t>(x0, drawable.left - centre.x);
      x1 = std::min<std::int64_t>(x1, drawable.right - 1 - centre.x);
      for (std::int64_t x = x0; x <= x1; ++x) {
        if (sector.contains({x, y - centre.y})) row[centre.x + x] = color;
      }
    };
    // With no gap in the row the two sides meet at x = 0, so one run covers both without visiting
    // that pixel twice.
    if (band.inner == 0) {
      run(-band.outer, band.outer);
    } else {
      run(-band.outer, -band.inner);
      run(band.inner, band.outer);
    }
  }
}

void fill_sector(Bitmap& bitmap, const Rect& drawable, Point64 centre, const EllipseShape& circle,
                 const Sector& sector, const SpanPainter& painter) {
  const std::int64_t top = std::max<std::int64_t>(drawable.top, centre.y - circle.ry());
  const std::int64_t bottom = std::min<std::int64_t>(drawable.bottom - 1, centre.y + circle.ry());
  for (std::int64_t y = top; y <= bottom; ++y) {
    const std::int64_t dy = y - centre.y;
    const std::int64_t w = circle.half_width(dy);
    const std::int64_t x0 = std::max<std::int64_t>(-w, drawable.left - centre.x);
    const std::int64_t x1 = std::min<std::int64_t>(w, drawable.right - 1 - centre.x);
    std::int64_t run_start = 0;
    bool in_run = false;
    // Goes one step past x1 so that a run reaching the edge is still closed and painted. A row can
    // hold two runs when the sector leaves out a wedge. The centre is added here because contains
    // rejects it unless the sector is full.
    for (std::int64_t x = x0; x <= x1 + 1; ++x) {
      const bool in = x <= x1 && ((x == 0 && dy == 0) || sector.contains({x, dy}));
      if (in && !in_run) run_start = x;
      if (!in && in_run)
        painter.paint(bitmap, static_cast<int>(y), centre.x + run_start, centre.x + x - 1);
      in_run = in;
    }
  }
}

}  // namespace vesk::raster
