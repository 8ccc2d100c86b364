#pragma once

// Internal: polygon fills in window coordinates.

#include <span>

#include "platform/raster/bitmap.h"
#include "platform/raster/coords.h"
#include "platform/raster/span_painter.h"

namespace vesk::raster {

// Paints the inside of the closed polygon through `points`, each moved by `shift` into window
// coordinates, by the even-odd rule: on each row, the pixels whose centres lie between the 1st
// and 2nd, 3rd and 4th ... crossings of the row with the edges, both crossings included; an
// edge takes the rows from its upper end down to, not including, its lower end, so a vertex
// between two edges counts once. Exact for any int points and shift. The outline is the
// caller's. A row costs in proportion to the edges it meets (and its width in 64-pixel words
// when they are many), never to their square.
void fill_polygon_even_odd(Bitmap& bitmap, const Rect& drawable, std::span<const Point> points,
                           Point shift, const SpanPainter& painter);

}  // namespace vesk::raster
