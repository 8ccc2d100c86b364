#pragma once

#include <array>

#include "platform/raster/color.h"

namespace vesk::raster {

// Alternating dash and gap lengths in pixels along the line, starting with a dash.
// Only the first `count` entries count; count is even, 2 to 16.
struct DashArray {
  int count = 2;
  std::array<int, 16> entries{16, 0};

  friend bool operator==(const DashArray&, const DashArray&) = default;
};

// A geometric pen with square end caps and bevel joins. With square caps every dash reaches
// half the width beyond both of its ends: at width 1, a dash of d covers d + 1 pixels and a gap
// of g leaves g - 1 free, so {16, 0} is a continuous line.
struct Pen {
  int width = 1;
  ColorRef color = 0xFFFFFF;
  DashArray dashes;

  friend bool operator==(const Pen&, const Pen&) = default;
};

// Widths below 2 draw one-pixel lines (Bresenham: one pixel per step of the major axis, halves
// rounded toward the smaller coordinate). A wider pen paints the pixels whose centres lie in a
// rectangle `width` wide around each dash, reaching width / 2 beyond its ends; centres on a
// left or top edge count, so even widths lean left and up. Dash positions are counted in pixels
// along the major axis for every width.

// The stock white pen: solid, one pixel wide.
inline Pen white_pen() {
  return Pen{};
}

}  // namespace vesk::raster
