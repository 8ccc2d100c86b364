#include "platform/raster/polygon.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>

namespace vesk::raster {
namespace {

// floor(n / d) for d > 0, with the cheapest division that holds the values: a 128-bit division
// is a library call, and even a 64-bit one takes several times as long as a 32-bit one; edges
// start a handful of times per polygon, but each such division costs as much as a row.
std::int64_t floor_quotient(Int128 n, std::int64_t d) {
  constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
  if (n >= -kInt32Max && n <= kInt32Max && d <= kInt32Max) {
    const auto n32 = static_cast<std::int32_t>(n);
    const auto d32 = static_cast<std::int32_t>(d);
    const std::int32_t q = n32 / d32;
    return (q * d32 != n32 && n32 < 0) ? q - 1 : q;
  }
  if (n >= std::numeric_limits<std::int64_t>::min() &&
      n <= std::numeric_limits<std::int64_t>::max()) {
    const auto n64 = static_cast<std::int64_t>(n);
    const std::int64_t q = n64 / d;
    return (q * d != n64 && n64 < 0) ? q - 1 : q;
  }
  return static_cast<std::int64_t>(floor_div(n, d));
}

// An edge from its upper end (smaller y) down to lower_y, excluded. It crosses the current row
// at x = whole + rem / dy exactly (0 <= rem < dy), moved a row at a time by whole steps and a
// remainder.
struct Edge {
  std::int64_t whole;
  std::int64_t rem;
  std::int64_t dy;  // > 0
  std::int64_t step_whole;
  std::int64_t step_rem;
  std::int64_t lower_y;
  std::int64_t upper_y;
  std::int64_t upper_x;
  std::int64_t dx;

  void start(std::int64_t y) {
    if (y == upper_y) {  // most edges start at their upper end, on the page
      whole = upper_x;
      rem = 0;
    } else {
      const Int128 n = Int128{y - upper_y} * dx;
      const std::int64_t q = floor_quotient(n, dy);
      whole = upper_x + q;
      rem = static_cast<std::int64_t>(n - Int128{q} * dy);
    }
    // Steep edges, the common case, step by less than a pixel: no division.
    step_whole = dx >= 0 && dx < dy ? 0 : dx < 0 && -dx <= dy ? -1 : floor_quotient(dx, dy);
    step_rem = dx - step_whole * dy;
  }
  // Without a branch: the carry is as likely as not, and a mispredicted jump costs more.
  void advance() {
    rem += step_rem;
    const std::int64_t carry = -static_cast<std::int64_t>(rem >= dy);  // all ones or 0
    whole += step_whole - carry;
    rem -= dy & carry;
  }
  std::int64_t floor() const { return whole; }
  std::int64_t ceil() const { return whole + (rem > 0 ? 1 : 0); }
};

// Whether a crosses the current row left of b.
bool left_of(const Edge& a, const Edge& b) {
  if (a.whole != b.whole) return a.whole < b.whole;
  return Int128{a.rem} * b.dy < Int128{b.rem} * a.dy;
}

// Whether a crosses the current row left of b or, crossing it at the same point (where two
// edges leave a vertex), runs left of b below it.
bool left_of_below(const Edge& a, const Edge& b) {
  if (left_of(a, b)) return true;
  if (left_of(b, a)) return false;
  return Int128{a.dx} * b.dy < Int128{b.dx} * a.dy;
}

// Whether a crosses row y at or left of b, from the end points alone: x = upper_x + (y -
// upper_y) dx / dy, compared with both sides multiplied by the two (positive) dy. Window
// coordinates reach 2^32, so the products stay below 2^101.
bool in_order_at(const Edge& a, const Edge& b, std::int64_t y) {
  const Int128 ax = Int128{a.upper_x} * a.dy + Int128{y - a.upper_y} * a.dx;
  const Int128 bx = Int128{b.upper_x} * b.dy + Int128{y - b.upper_y} * b.dx;
  return ax * b.dy <= bx * a.dy;
}

// Insertion sort: from one row to the next the order changes only where edges cross, so it is
// nearly sorted already.
template <class Less>
void insertion_sort(Edge* edges, std::size_t count, Less less) {
  for (std::size_t i = 1; i < count; ++i)
    for (std::size_t j = i; j > 0 && less(edges[j], edges[j - 1]); --j)
      std::swap(edges[j], edges[j - 1]);
}

// Room for `count` items, on the stack while they are few: most polygons have a handful of
// points, and an allocation would cost about as much as filling one.
template <class T, std::size_t kLocal>
class Scratch {
 public:
  explicit Scratch(std::size_t count) {
    if (count > kLocal) {
      heap_.resize(count);
      data_ = heap_.data();
    }
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  T* data() { return data_; }

 private:
  std::array<T, kLocal> local_;
  std::vector<T> heap_;
  T* data_ = local_.data();
};

constexpr std::size_t kLocalEdges = 32;

}  // namespace

void fill_polygon_even_odd(Bitmap& bitmap, const Rect& drawable, std::span<const Point> points,
                           Point shift, const SpanPainter& painter) {
  if (points.size() < 3 || drawable.empty()) return;
  Scratch<Edge, kLocalEdges> edge_store(points.size());
  Edge* const edges = edge_store.data();
  std::size_t edge_count = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    Point64 a = offset(points[i], shift);
    Point64 b = offset(points[i + 1 == points.size() ? 0 : i + 1], shift);
    if (a.y == b.y) continue;  // a horizontal edge crosses no row's centre line
    if (a.y > b.y) std::swap(a, b);
    if (b.y <= drawable.top || a.y >= drawable.bottom) continue;
    edges[edge_count++] = {0, 0, b.y - a.y, 0, 0, b.y, a.y, a.x, b.x - a.x};
  }
  if (edge_count == 0) return;
  std::sort(edges, edges + edge_count,
            [](const Edge& l, const Edge& r) { return l.upper_y < r.upper_y; });
  std::int64_t bottom = drawable.top;
  for (std::size_t i = 0; i < edge_count; ++i) bottom = std::max(bottom, edges[i].lower_y);
  bottom = std::min<std::int64_t>(bottom, drawable.bottom);  // exclusive

  // The rows run in bands between the rows where an edge begins or ends. Within a band whose
  // edges keep their order from its first row to its last, they keep it on every row between
  // (each crossing moves linearly with y), so those rows need no sorting.
  Scratch<Edge, kLocalEdges> active_store(edge_count);
  Edge* const active = active_store.data();
  std::size_t active_count = 0;
  std::size_t next = 0;
  const std::int64_t left = drawable.left;
  const std::int64_t right = std::int64_t{drawable.right} - 1;
  const auto paint_row = [&](std::int64_t y) {
    for (std::size_t i = 0; i + 1 < active_count; i += 2) {
      painter.paint(bitmap, static_cast<int>(y), std::max(active[i].ceil(), left),
                    std::min(active[i + 1].floor(), right));
    }
    for (std::size_t i = 0; i < active_count; ++i) active[i].advance();
  };
  for (std::int64_t y = std::max<std::int64_t>(edges[0].upper_y, drawable.top); y < bottom;) {
    // Finished edges leave, keeping the order of the rest; edges that begin on this row (or
    // above the first visible one) join.
    active_count =
        static_cast<std::size_t>(std::remove_if(active, active + active_count,
                                                [y](const Edge& e) { return e.lower_y <= y; }) -
                                 active);
    while (next < edge_count && edges[next].upper_y <= y) {
      active[active_count] = edges[next++];
      active[active_count++].start(y);
    }
    // Edges that leave a vertex together are put in the order they have below it, so that a
    // band they do not cross in is seen to keep its order.
    insertion_sort(active, active_count, left_of_below);
    std::int64_t band_end = bottom;
    if (next < edge_count) band_end = std::min(band_end, edges[next].upper_y);
    for (std::size_t i = 0; i < active_count; ++i) band_end = std::min(band_end, active[i].lower_y);

    bool ordered = true;
    for (std::size_t i = 0; ordered && i + 1 < active_count; ++i)
      ordered = in_order_at(active[i], active[i + 1], band_end - 1);
    if (ordered) {
      // A pair at a time down the band, its two edges kept in registers; spans of different
      // pairs share at most an end pixel, painted alike, so their order changes nothing.
      for (std::size_t i = 0; i + 1 < active_count; i += 2) {
        Edge a = active[i];
        Edge b = active[i + 1];
        painter.paint_rows(bitmap, static_cast<int>(y), static_cast<int>(band_end - y), [&] {
          const std::pair<std::int64_t, std::int64_t> ends{std::max(a.ceil(), left),
                                                           std::min(b.floor(), right)};
          a.advance();
          b.advance();
          return ends;
        });
        active[i] = a;
        active[i + 1] = b;
      }
      if (active_count % 2 != 0)
        for (std::int64_t row = y; row < band_end; ++row) active[active_count - 1].advance();
      y = band_end;
      continue;
    }
    for (; y < band_end; ++y) {
      insertion_sort(active, active_count, left_of);
      paint_row(y);
    }
  }
}

}  // namespace vesk::raster
