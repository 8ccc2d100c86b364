#include "platform/raster/polygon.h"

#include <algorithm>

namespace vesk::raster {
namespace {

struct Edge {
  Point64 upper;  // smaller y
  std::int64_t lower_y = 0;
  std::int64_t dx = 0;
  std::int64_t dy = 0;  // > 0
};

// x = whole + rem / den exactly, 0 <= rem < den.
struct Crossing {
  std::int64_t whole = 0;
  std::int64_t rem = 0;
  std::int64_t den = 1;

  bool operator<(const Crossing& o) const {
    if (whole != o.whole) return whole < o.whole;
    return Int128{rem} * o.den < Int128{o.rem} * den;
  }
  std::int64_t floor() const { return whole; }
  std::int64_t ceil() const { return whole + (rem > 0 ? 1 : 0); }
};

}  // namespace

void fill_polygon_even_odd(Bitmap& bitmap, const Rect& drawable, const std::vector<Point64>& points,
                           const SpanPainter& painter) {
  if (points.size() < 3 || drawable.empty()) return;
  std::vector<Edge> edges;
  edges.reserve(points.size());
  std::int64_t top = INT64_MAX;
  std::int64_t bottom = INT64_MIN;
  for (std::size_t i = 0; i < points.size(); ++i) {
    Point64 a = points[i];
    Point64 b = points[(i + 1) % points.size()];
    if (a.y == b.y) continue;  // a horizontal edge crosses no row centre line
    if (a.y > b.y) std::swap(a, b);
    edges.push_back({a, b.y, b.x - a.x, b.y - a.y});
    top = std::min(top, a.y);
    bottom = std::max(bottom, b.y);
  }
  top = std::max<std::int64_t>(top, drawable.top);
  bottom = std::min<std::int64_t>(bottom, drawable.bottom);  // exclusive
  std::vector<Crossing> crossings;
  for (std::int64_t y = top; y < bottom; ++y) {
    crossings.clear();
    for (const Edge& e : edges) {
      if (y < e.upper.y || y >= e.lower_y) continue;
      const Int128 n = Int128{y - e.upper.y} * e.dx;
      const auto q = static_cast<std::int64_t>(floor_div(n, e.dy));
      const auto r = static_cast<std::int64_t>(n - Int128{q} * e.dy);
      crossings.push_back({e.upper.x + q, r, e.dy});
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const std::int64_t x0 = std::max<std::int64_t>(crossings[i].ceil(), drawable.left);
      const std::int64_t x1 = std::min<std::int64_t>(crossings[i + 1].floor(), drawable.right - 1);
      painter.paint(bitmap, static_cast<int>(y), x0, x1);
    }
  }
}

}  // namespace vesk::raster
