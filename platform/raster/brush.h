#pragma once

#include <array>
#include <cstdint>

#include "platform/raster/color.h"

namespace vesk::raster {

// Hatch lines lie on the window's 8-pixel grid: horizontal on rows y mod 8 = 0, vertical (in
// cross) on columns x mod 8 = 0, rising (bottom-left to top-right) where (x + y) mod 8 = 7,
// falling (top-left to bottom-right) where x mod 8 = y mod 8; diagonal_cross has both.
enum class Hatch { horizontal, rising, falling, cross, diagonal_cross };

// What a fill paints. Hatches draw one-pixel lines in `color` with the spaces in the page's
// background colour. Patterns are 8 rows of 8 bits, most significant bit leftmost: a 0 bit takes
// the page's text colour and a 1 bit its background colour. Hatches and patterns repeat on the
// 8-pixel grid anchored at window pixel (0, 0).
struct Brush {
  enum class Kind { solid, hatch, pattern };
  Kind kind = Kind::solid;
  ColorRef color = 0xFFFFFF;
  Hatch hatch = Hatch::horizontal;
  std::array<std::uint8_t, 8> rows{};

  static Brush solid(ColorRef c) { return Brush{Kind::solid, c, Hatch::horizontal, {}}; }
  static Brush hatched(Hatch h, ColorRef c) { return Brush{Kind::hatch, c, h, {}}; }
  static Brush pattern(const std::array<std::uint8_t, 8>& rows) {
    return Brush{Kind::pattern, 0, Hatch::horizontal, rows};
  }
  friend bool operator==(const Brush&, const Brush&) = default;
};

// The stock white brush.
inline Brush white_brush() {
  return Brush::solid(0xFFFFFF);
}

}  // namespace vesk::raster
