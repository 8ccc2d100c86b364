#include "platform/raster/polygon.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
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

// The insides of a few rows from their crossings taken in any order, for polygons whose rows
// meet so many edges that keeping them sorted would cost more than the rows themselves. With a
// row's crossings sorted, pixel x is inside when its centre lies between the 1st and 2nd, 3rd
// and 4th ... of them, ends included: that is, when an odd number of crossings lie left of x or
// one lies on it. A crossing at c lies left of x when floor(c) < x, so each flips the parity of
// the pixels from floor(c) + 1 on; the parities are bits, worked on 64 pixels at a time.
class CrossingRows {
 public:
  // `rows` rows of the columns left to right, both included.
  CrossingRows(std::int64_t left, std::int64_t right, std::size_t rows)
      : left_(left),
        width_(right - left + 1),
        words_(static_cast<std::size_t>(width_ / 64 + 1)),
        bits_(rows * words_ * 2) {}

  // How many rows to work on at once: as many as keep the bits in the nearest cache.
  static std::size_t rows_at_once(std::int64_t left, std::int64_t right) {
    constexpr std::size_t kBytes = 32 * 1024;
    const auto row_bytes = static_cast<std::size_t>((right - left + 1) / 64 + 1) * 16;
    return std::clamp<std::size_t>(kBytes / row_bytes, 1, 256);
  }

  // A crossing of `row` at whole + a fraction, exact when the fraction is 0. Crossings off the
  // columns land on bit 0 (left of every pixel) or on the spare bit `width_` (right of all).
  void add(std::size_t row, std::int64_t whole, bool exact) {
    std::uint64_t* const bits = bits_.data() + row * words_ * 2;
    const auto flip =
        static_cast<std::uint64_t>(std::clamp<std::int64_t>(whole + 1 - left_, 0, width_));
    bits[flip / 64 * 2] ^= std::uint64_t{1} << (flip % 64);
    // Exact crossings are rare but for upright edges, so a jump round them costs nothing.
    const std::int64_t at = whole - left_;
    if (exact && at >= 0 && at < width_) {
      const auto on = static_cast<std::uint64_t>(at);
      bits[on / 64 * 2 + 1] |= std::uint64_t{1} << (on % 64);
    }
  }

  // Calls paint(x0, x1) for each run of inside pixels of `row`, left to right, and empties the
  // row for its next use.
  template <class Paint>
  void paint(std::size_t row, Paint paint_run) {
    std::uint64_t* const bits = bits_.data() + row * words_ * 2;
    std::uint64_t odd = 0;  // all ones while an odd number of crossings lie left
    std::int64_t run_start = -1;
    for (std::size_t w = 0; w < words_; ++w) {
      // Each bit becomes the parity of the flips at or below it: prefix sums modulo 2.
      std::uint64_t parity = bits[2 * w];
      parity ^= parity << 1;
      parity ^= parity << 2;
      parity ^= parity << 4;
      parity ^= parity << 8;
      parity ^= parity << 16;
      parity ^= parity << 32;
      parity ^= odd;
      odd = std::uint64_t{0} - (parity >> 63);
      std::uint64_t inside = parity | bits[2 * w + 1];
      bits[2 * w] = 0;
      bits[2 * w + 1] = 0;
      // A row meets an even number of edges, so the parity is even again past the last column;
      // clearing the spare bit and above ends every run there all the same.
      if (w + 1 == words_) inside &= (std::uint64_t{1} << (width_ % 64)) - 1;
      const std::int64_t base = left_ + static_cast<std::int64_t>(w * 64);
      if (run_start >= 0) {  // a run goes on from the word before
        if (inside == ~std::uint64_t{0}) continue;
        const int end = std::countr_one(inside);
        paint_run(run_start, base + end - 1);
        run_start = -1;
        inside &= ~std::uint64_t{0} << end;
      }
      while (inside != 0) {
        const int begin = std::countr_zero(inside);
        const std::uint64_t rest = ~inside & (~std::uint64_t{0} << begin);
        if (rest == 0) {
          run_start = base + begin;
          break;
        }
        const int end = std::countr_zero(rest);
        paint_run(base + begin, base + end - 1);
        inside &= ~std::uint64_t{0} << end;
      }
    }
  }

 private:
  std::int64_t left_;
  std::int64_t width_;
  std::size_t words_;  // per row, one spare bit past the last column
  // Per row, word by word: the flips, then the pixels a crossing lies on.
  std::vector<std::uint64_t> bits_;
};

// Room for `count` items, on the stack while they are few: most polygons have a handful of
// points, and an allocation would cost about as much as filling one.
template <class T, std::size_t kLocal>
class Scratch {
 public:
  explicit Scratch(std::size_t count) {
    if (count > kLocal) {
      heap_.reset(new T[count]);  // default-initialised: written before it is read
      data_ = heap_.get();
    }
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  T* data() { return data_; }

 private:
  std::array<T, kLocal> local_;
  std::unique_ptr<T[]> heap_;
  T* data_ = local_.data();
};

constexpr std::size_t kLocalEdges = 32;
// Up to this many points, the edges are sorted by their upper ends; more are put in order by
// counting them per row, without comparisons.
constexpr std::size_t kSortedPoints = 256;
// Up to this many edges on a row are kept sorted, a row at a time at worst; more go through
// CrossingRows, whose cost grows with the edges alone.
constexpr std::size_t kFewEdges = 16;

// What the fills share: the page, its columns and the painter.
struct Target {
  Bitmap& bitmap;
  std::int64_t left;
  std::int64_t right;  // included
  const SpanPainter& painter;

  void paint(std::int64_t y, std::int64_t x0, std::int64_t x1) const {
    painter.paint(bitmap, static_cast<int>(y), x0, x1);
  }
};

// Rows top to bottom (excluded) of the edges in the order of their first rows, a row at a
// time. The rows run in bands between the rows where an edge begins or ends. Within a band whose
// edges keep their order from its first row to its last, they keep it on every row between
// (each crossing moves linearly with y), so those rows need no sorting.
void fill_by_bands(const Target& target, Edge* edges, std::size_t edge_count, std::int64_t top,
                   std::int64_t bottom) {
  // The active edges are kept at the front of the same store: each came from a slot before
  // `next`, so there is always room for them there.
  Edge* const active = edges;
  std::size_t active_count = 0;
  std::size_t next = 0;
  const std::int64_t left = target.left;
  const std::int64_t right = target.right;
  std::optional<CrossingRows> crossings;  // for rows of many edges
  for (std::int64_t y = top; y < bottom;) {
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
    std::int64_t band_end = bottom;
    if (next < edge_count) band_end = std::min(band_end, edges[next].upper_y);
    for (std::size_t i = 0; i < active_count; ++i) band_end = std::min(band_end, active[i].lower_y);

    if (active_count > kFewEdges) {
      // Many edges: their order is not kept, each row's crossings go straight to its pixels.
      if (!crossings) crossings.emplace(left, right, 1);
      for (; y < band_end; ++y) {
        for (std::size_t i = 0; i < active_count; ++i) {
          crossings->add(0, active[i].floor(), active[i].rem == 0);
          active[i].advance();
        }
        crossings->paint(0, [&](std::int64_t x0, std::int64_t x1) { target.paint(y, x0, x1); });
      }
      continue;
    }

    // Edges that leave a vertex together are put in the order they have below it, so that a
    // band they do not cross in is seen to keep its order. With few edges an insertion sort is
    // quickest: the order of the row before is nearly right.
    insertion_sort(active, active_count, left_of_below);
    bool ordered = true;
    for (std::size_t i = 0; ordered && i + 1 < active_count; ++i)
      ordered = in_order_at(active[i], active[i + 1], band_end - 1);
    if (ordered) {
      // A pair at a time down the band, its two edges kept in registers; spans of different
      // pairs share at most an end pixel, painted alike, so their order changes nothing.
      for (std::size_t i = 0; i + 1 < active_count; i += 2) {
        Edge a = active[i];
        Edge b = active[i + 1];
        target.painter.paint_rows(target.bitmap, static_cast<int>(y),
                                  static_cast<int>(band_end - y), [&] {
                                    const std::pair<std::int64_t, std::int64_t> ends{
                                        std::max(a.ceil(), left), std::min(b.floor(), right)};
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
      for (std::size_t i = 0; i + 1 < active_count; i += 2)
        target.paint(y, std::max(active[i].ceil(), left), std::min(active[i + 1].floor(), right));
      for (std::size_t i = 0; i < active_count; ++i) active[i].advance();
    }
  }
}

// The same rows, for polygons that meet many edges on most rows: in strips of rows, each edge
// walks down its part of the strip in one go, its crossings going to CrossingRows, and then
// the strip's rows are painted. No order is kept, and an edge is fetched once per strip, not
// once per row.
void fill_by_strips(const Target& target, Edge* edges, std::size_t edge_count, std::int64_t top,
                    std::int64_t bottom) {
  const std::size_t strip_rows = CrossingRows::rows_at_once(target.left, target.right);
  CrossingRows crossings(target.left, target.right, strip_rows);
  Edge* const active = edges;  // at the front of the store, as in fill_by_bands
  std::size_t active_count = 0;
  std::size_t next = 0;
  for (std::int64_t strip_top = top; strip_top < bottom;) {
    const std::int64_t strip_bottom =
        std::min(bottom, strip_top + static_cast<std::int64_t>(strip_rows));
    active_count = static_cast<std::size_t>(
        std::remove_if(active, active + active_count,
                       [strip_top](const Edge& e) { return e.lower_y <= strip_top; }) -
        active);
    while (next < edge_count && edges[next].upper_y < strip_bottom) {
      active[active_count] = edges[next++];
      active[active_count].start(std::max(active[active_count].upper_y, strip_top));
      ++active_count;
    }
    for (std::size_t i = 0; i < active_count; ++i) {
      Edge e = active[i];
      const std::int64_t end = std::min(e.lower_y, strip_bottom);
      for (std::int64_t y = std::max(e.upper_y, strip_top); y < end; ++y) {
        crossings.add(static_cast<std::size_t>(y - strip_top), e.floor(), e.rem == 0);
        e.advance();
      }
      active[i] = e;
    }
    for (std::int64_t y = strip_top; y < strip_bottom; ++y) {
      crossings.paint(static_cast<std::size_t>(y - strip_top),
                      [&](std::int64_t x0, std::int64_t x1) { target.paint(y, x0, x1); });
    }
    strip_top = strip_bottom;
  }
}

}  // namespace

void fill_polygon_even_odd(Bitmap& bitmap, const Rect& drawable, std::span<const Point> points,
                           Point shift, const SpanPainter& painter) {
  if (points.size() < 3 || drawable.empty()) return;
  // Puts in `e` the edge from point i to the next, upper end first, unless it crosses no visible
  // row's centre line (a horizontal edge crosses none). Written in place: the few edges of a
  // small polygon are filled faster than the copy of one more would take.
  const auto edge_at = [&](std::size_t i, Edge& e) {
    Point64 a = offset(points[i], shift);
    Point64 b = offset(points[i + 1 == points.size() ? 0 : i + 1], shift);
    if (a.y == b.y) return false;
    if (a.y > b.y) std::swap(a, b);
    if (b.y <= drawable.top || a.y >= drawable.bottom) return false;
    e = {0, 0, b.y - a.y, 0, 0, b.y, a.y, a.x, b.x - a.x};
    return true;
  };
  // The fills take the edges in the order of their first visible rows.
  const auto first_row = [&](const Edge& e) {
    return static_cast<std::size_t>(std::max<std::int64_t>(e.upper_y, drawable.top) - drawable.top);
  };
  Scratch<Edge, kLocalEdges> edge_store(points.size());
  Edge* const edges = edge_store.data();
  std::size_t edge_count = 0;
  if (points.size() <= kSortedPoints) {
    for (std::size_t i = 0; i < points.size(); ++i) edge_count += edge_at(i, edges[edge_count]);
    std::sort(edges, edges + edge_count,
              [](const Edge& l, const Edge& r) { return l.upper_y < r.upper_y; });
  } else {
    // Many edges: counted per first row, then each put straight into its row's place.
    std::vector<std::size_t> places(static_cast<std::size_t>(drawable.height()) + 1);
    Edge e;
    for (std::size_t i = 0; i < points.size(); ++i)
      if (edge_at(i, e)) ++places[first_row(e) + 1];
    for (std::size_t row = 1; row < places.size(); ++row) places[row] += places[row - 1];
    for (std::size_t i = 0; i < points.size(); ++i)
      if (edge_at(i, e)) edges[places[first_row(e)]++] = e;
    edge_count = places.back();
  }
  if (edge_count == 0) return;
  const std::int64_t top = std::max<std::int64_t>(edges[0].upper_y, drawable.top);
  std::int64_t bottom = top;
  for (std::size_t i = 0; i < edge_count; ++i) bottom = std::max(bottom, edges[i].lower_y);
  bottom = std::min<std::int64_t>(bottom, drawable.bottom);  // exclusive

  const Target target{bitmap, drawable.left, std::int64_t{drawable.right} - 1, painter};
  if (edge_count > kFewEdges) {
    // Strips when most rows meet many edges: they meet that many on average.
    std::int64_t crossing_count = 0;
    for (std::size_t i = 0; i < edge_count; ++i)
      crossing_count += std::min(edges[i].lower_y, bottom) - std::max(edges[i].upper_y, top);
    if (crossing_count > static_cast<std::int64_t>(kFewEdges) * (bottom - top)) {
      fill_by_strips(target, edges, edge_count, top, bottom);
      return;
    }
  }
  fill_by_bands(target, edges, edge_count, top, bottom);
}

}  // namespace vesk::raster
