#pragma once

// Internal: filling the area around a seed pixel up to a border colour.

#include "platform/raster/bitmap.h"
#include "platform/raster/coords.h"
#include "platform/raster/span_painter.h"

namespace vesk::raster {

// Paints, with `painter`, the pixels of `drawable` reachable from `seed` through pixels that
// are not `border`, moving only up, down, left and right: a border joined only at pixel corners
// holds. The area is found before anything is painted, so a brush whose pixels take the border
// colour cannot change it. Nothing happens when the seed is outside `drawable` or on the border.
void flood_fill_area(Bitmap& bitmap, const Rect& drawable, Point64 seed, Pixel border,
                     const SpanPainter& painter);

}  // namespace vesk::raster
