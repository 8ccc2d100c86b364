#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>

namespace vesk::raster {

// Clamps a 64-bit intermediate result into the int range, so that coordinate arithmetic near
// INT_MIN or INT_MAX saturates instead of overflowing.
constexpr int saturate(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

struct Point {
  int x = 0;
  int y = 0;

  constexpr Point translated(int dx, int dy) const {
    return {saturate(std::int64_t{x} + dx), saturate(std::int64_t{y} + dy)};
  }
  friend constexpr bool operator==(Point, Point) = default;
  friend std::ostream& operator<<(std::ostream& os, Point p) {
    return os << '(' << p.x << ", " << p.y << ')';
  }
};

// Half-open: holds the pixels with left <= x < right and top <= y < bottom.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr bool empty() const { return right <= left || bottom <= top; }
  constexpr std::int64_t width() const { return std::int64_t{right} - left; }
  constexpr std::int64_t height() const { return std::int64_t{bottom} - top; }
  constexpr bool contains(Point p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  constexpr Rect intersected(const Rect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
  // The smallest rectangle holding both; an empty operand is ignored.
  constexpr Rect united(const Rect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
  }
  constexpr Rect translated(int dx, int dy) const {
    return {saturate(std::int64_t{left} + dx), saturate(std::int64_t{top} + dy),
            saturate(std::int64_t{right} + dx), saturate(std::int64_t{bottom} + dy)};
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << '(' << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ')';
  }
};

}  // namespace vesk::raster
