/*
 * Compares pixels with no tolerance: find_exact tries the placements from the top row down, left
 * to right, and returns the first match; crop cuts out a rectangle.
 */
#include "e2e/support/image_match.h"

#include <algorithm>

namespace vesk::e2e {

namespace {

bool matches_at(const raster::Bitmap& whole, const raster::Bitmap& part, int left, int top) {
  for (int y = 0; y < part.height(); ++y) {
    const raster::Pixel* w = whole.scanline(top + y) + left;
    const raster::Pixel* p = part.scanline(y);
    if (!std::equal(p, p + part.width(), w)) return false;
  }
  return true;
}

}  // namespace

std::optional<raster::Point> find_exact(const raster::Bitmap& whole, const raster::Bitmap& part) {
  if (part.empty()) return std::nullopt;
  // The <= lets the part touch the far edge: 10 pixels in 12 give offsets 0, 1 and 2. A part
  // larger than the whole gets no placement.
  for (int top = 0; top + part.height() <= whole.height(); ++top) {
    for (int left = 0; left + part.width() <= whole.width(); ++left) {
      if (matches_at(whole, part, left, top)) return raster::Point{left, top};
    }
  }
  return std::nullopt;
}

raster::Bitmap crop(const raster::Bitmap& b, const raster::Rect& rect) {
  raster::Bitmap out(static_cast<int>(rect.width()), static_cast<int>(rect.height()));
  raster::copy_block(out, {0, 0}, b, rect);
  return out;
}

}  // namespace vesk::e2e
