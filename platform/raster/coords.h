#pragma once

// Internal: 64-bit window coordinates and exact integer helpers for the drawing code. Logical
// int coordinates plus an int origin can leave the int range, so drawing works on these.

#include <algorithm>
#include <cstdint>

#include "platform/raster/geometry.h"

namespace vesk::raster {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

struct Point64 {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

// Half-open, like Rect.
struct Rect64 {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;

  bool empty() const { return right <= left || bottom <= top; }
  Rect64 intersected(const Rect64& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
  Rect64 expanded(std::int64_t by) const { return {left - by, top - by, right + by, bottom + by}; }
};

inline Point64 widen(Point p) {
  return {p.x, p.y};
}
inline Rect64 widen(const Rect& r) {
  return {r.left, r.top, r.right, r.bottom};
}
inline Point64 offset(Point p, Point by) {
  return {std::int64_t{p.x} + by.x, std::int64_t{p.y} + by.y};
}
inline Rect64 offset(const Rect& r, Point by) {
  return {std::int64_t{r.left} + by.x, std::int64_t{r.top} + by.y, std::int64_t{r.right} + by.x,
          std::int64_t{r.bottom} + by.y};
}
// Only for rectangles already cut to something that fits in int (a bitmap).
inline Rect narrow(const Rect64& r) {
  return {static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
          static_cast<int>(r.bottom)};
}

// Division rounding toward minus and plus infinity; d > 0.
inline Int128 floor_div(Int128 n, Int128 d) {
  Int128 q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}
inline Int128 ceil_div(Int128 n, Int128 d) {
  Int128 q = n / d;
  return (n % d != 0 && n > 0) ? q + 1 : q;
}

}  // namespace vesk::raster
