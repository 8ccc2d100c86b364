#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "platform/raster/line.h"
#include "platform/raster/span.h"

namespace vesk::raster {
namespace {

// Far beyond any bitmap yet exact in a double: bounds are clamped to it before rounding.
constexpr double kFar = 1099511627776.0;  // 2^40

std::int64_t floor_to_int(double v) {
  return static_cast<std::int64_t>(std::floor(std::clamp(v, -kFar, kFar)));
}
std::int64_t ceil_to_int(double v) {
  return static_cast<std::int64_t>(std::ceil(std::clamp(v, -kFar, kFar)));
}

// A rectangle centred on (cx, cy), half_length along the unit direction (ux, uy) and half_width
// across it. Pixel (x, y) is painted when the point (x, y) is inside; points on an edge whose
// outward normal points left or up count (top-left rule), so rectangles that share an edge never
// paint its pixels twice and never leave them out.
struct Box {
  double cx, cy, ux, uy, half_length, half_width;

  void fill(Bitmap& bitmap, const Rect& clip, Pixel color) const {
    struct Edge {
      double nx, ny, h;  // outward normal, distance from the centre
    };
    const Edge edges[4] = {{ux, uy, half_length},
                           {-ux, -uy, half_length},
                           {-uy, ux, half_width},
                           {uy, -ux, half_width}};
    const double reach_y = std::abs(uy) * half_length + std::abs(ux) * half_width;
    const std::int64_t top = std::max<std::int64_t>(clip.top, floor_to_int(cy - reach_y));
    const std::int64_t bottom = std::min<std::int64_t>(clip.bottom - 1, ceil_to_int(cy + reach_y));
    for (std::int64_t y = top; y <= bottom; ++y) {
      const double dy = static_cast<double>(y) - cy;
      std::int64_t left = clip.left;
      std::int64_t right = clip.right - 1;
      for (const Edge& e : edges) {
        const double room = e.h - e.ny * dy;  // nx (x - cx) <= room
        if (e.nx == 0) {
          if (e.ny < 0 ? room < 0 : room <= 0) right = left - 1;
        } else if (e.nx > 0) {
          right = std::min(right, ceil_to_int(cx + room / e.nx) - 1);
        } else {
          left = std::max(left, ceil_to_int(cx + room / e.nx));
        }
      }
      if (left <= right) {
        fill_span(bitmap.scanline(static_cast<int>(y)) + left,
                  static_cast<std::size_t>(right - left + 1), color);
      }
    }
  }
};

// Maps positions along the line (major-axis pixel indexes) to the rectangles of dashes.
class WideLine {
 public:
  WideLine(Point64 a, Point64 b, std::int64_t width) : a_(a), width_(static_cast<double>(width)) {
    const std::int64_t dx = b.x - a.x;
    const std::int64_t dy = b.y - a.y;
    length_ = std::max(std::abs(dx), std::abs(dy));
    if (length_ == 0) return;  // a point: a square of the pen's width, direction +x
    dx_ = static_cast<double>(dx);
    dy_ = static_cast<double>(dy);
    const double euclid = std::hypot(dx_, dy_);
    ux_ = dx_ / euclid;
    uy_ = dy_ / euclid;
    scale_ = euclid / static_cast<double>(length_);
  }

  std::int64_t length() const { return length_; }

  // The dash covering positions first..last, with square caps.
  Box dash(std::int64_t first, std::int64_t last) const {
    const double mid = (static_cast<double>(first) + static_cast<double>(last)) / 2;
    return Box{static_cast<double>(a_.x) + along(dx_, mid),
               static_cast<double>(a_.y) + along(dy_, mid),
               ux_,
               uy_,
               static_cast<double>(last - first) * scale_ / 2 + width_ / 2,
               width_ / 2};
  }

 private:
  // Offset on one axis at a position; exact on the major axis and on axis-parallel lines.
  double along(double delta, double position) const {
    if (length_ == 0) return 0;
    if (std::abs(delta) == static_cast<double>(length_)) return delta < 0 ? -position : position;
    return delta * position / static_cast<double>(length_);
  }

  Point64 a_;
  double width_;
  std::int64_t length_ = 0;
  double dx_ = 0, dy_ = 0;
  double ux_ = 1, uy_ = 0;
  double scale_ = 1;
};

}  // namespace

void draw_wide_line(Bitmap& bitmap, const Rect& drawable, Point64 a, Point64 b, std::int64_t width,
                    Pixel color, const DashPattern& dashes) {
  assert(dashes.join_gap() == width && bitmap.holds(drawable));
  const WideLine line(a, b, width);
  if (dashes.solid()) {
    line.dash(0, line.length()).fill(bitmap, drawable, color);
    return;
  }
  // Only dashes near the drawable area can reach it: a dash's pixels lie within width of its
  // centre line, and Bresenham pixels within half a pixel of the ideal line.
  const auto near = LineRaster(a, b).visible(widen(drawable).expanded(width + 3));
  if (!near) return;
  const std::int64_t period = dashes.period();
  struct Pending {
    std::int64_t first = 0, last = -1;
  } pending;
  const auto flush = [&] {
    if (pending.first <= pending.last)
      line.dash(pending.first, pending.last).fill(bitmap, drawable, color);
  };
  for (std::int64_t k = near->first / period - 1; k <= near->last / period; ++k) {
    for (const DashPattern::Span& span : dashes) {
      const std::int64_t first = std::max<std::int64_t>(k * period + span.first, 0);
      const std::int64_t last = std::min(k * period + span.last, line.length());
      if (last < near->first || first > near->last || first > last) continue;
      // Dashes that overlap or touch once capped are one rectangle.
      if (pending.first <= pending.last && first - pending.last <= width) {
        pending.last = std::max(pending.last, last);
      } else {
        flush();
        pending = {first, last};
      }
    }
  }
  flush();
}

}  // namespace vesk::raster
