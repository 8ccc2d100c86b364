#include "platform/raster/polygon.h"

#include <algorithm>

namespace vesk::raster {
namespace {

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

// An edge from its upper end (smaller y) down to lower_y, excluded; `at` is where it crosses
// the current row, moved a row at a time by whole steps and a remainder, exactly.
struct Edge {
  std::int64_t upper_y = 0;
  std::int64_t upper_x = 0;
  std::int64_t lower_y = 0;
  std::int64_t dx = 0;
  std::int64_t dy = 0;  // > 0
  std::int64_t step_whole = 0;
  std::int64_t step_rem = 0;
  Crossing at;

  void start(std::int64_t y) {
    const Int128 n = Int128{y - upper_y} * dx;
    const auto q = static_cast<std::int64_t>(floor_div(n, dy));
    at = {upper_x + q, static_cast<std::int64_t>(n - Int128{q} * dy), dy};
    step_whole = static_cast<std::int64_t>(floor_div(dx, dy));
    step_rem = dx - step_whole * dy;
  }
  // Without a branch: the carry is as likely as not, and a mispredicted jump costs more.
  void advance() {
    at.rem += step_rem;
    const std::int64_t carry = at.rem >= dy ? 1 : 0;
    at.whole += step_whole + carry;
    at.rem -= carry * dy;
  }
};

}  // namespace

void fill_polygon_even_odd(Bitmap& bitmap, const Rect& drawable, const std::vector<Point64>& points,
                           const SpanPainter& painter) {
  if (points.size() < 3 || drawable.empty()) return;
  std::vector<Edge> edges;
  edges.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    Point64 a = points[i];
    Point64 b = points[(i + 1) % points.size()];
    if (a.y == b.y) continue;  // a horizontal edge crosses no row's centre line
    if (a.y > b.y) std::swap(a, b);
    if (b.y <= drawable.top || a.y >= drawable.bottom) continue;
    edges.push_back({a.y, a.x, b.y, b.x - a.x, b.y - a.y, 0, 0, {}});
  }
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(),
            [](const Edge& l, const Edge& r) { return l.upper_y < r.upper_y; });
  std::int64_t bottom = drawable.top;
  for (const Edge& e : edges) bottom = std::max(bottom, e.lower_y);
  bottom = std::min<std::int64_t>(bottom, drawable.bottom);  // exclusive
  const std::int64_t top = std::max<std::int64_t>(edges.front().upper_y, drawable.top);

  std::vector<Edge*> active;
  std::size_t next = 0;
  std::int64_t first_end = INT64_MAX;  // the first row that an active edge no longer takes
  for (std::int64_t y = top; y < bottom; ++y) {
    // Edges that begin on this row (or above the first visible one) join; finished ones leave.
    if (y >= first_end) {
      std::erase_if(active, [y](const Edge* e) { return e->lower_y <= y; });
      first_end = INT64_MAX;
      for (const Edge* e : active) first_end = std::min(first_end, e->lower_y);
    }
    while (next < edges.size() && edges[next].upper_y <= y) {
      edges[next].start(y);
      first_end = std::min(first_end, edges[next].lower_y);
      active.push_back(&edges[next++]);
    }
    // The order changes only where edges cross: insertion sort on the order of the row above.
    for (std::size_t i = 1; i < active.size(); ++i)
      for (std::size_t j = i; j > 0 && active[j]->at < active[j - 1]->at; --j)
        std::swap(active[j], active[j - 1]);
    for (std::size_t i = 0; i + 1 < active.size(); i += 2) {
      const std::int64_t x0 = std::max<std::int64_t>(active[i]->at.ceil(), drawable.left);
      const std::int64_t x1 = std::min<std::int64_t>(active[i + 1]->at.floor(), drawable.right - 1);
      painter.paint(bitmap, static_cast<int>(y), x0, x1);
    }
    for (Edge* e : active) e->advance();
  }
}

}  // namespace vesk::raster
