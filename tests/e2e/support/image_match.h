#pragma once

#include <optional>

#include "platform/raster/bitmap.h"

namespace vesk::e2e {

// Where `part` lies in `whole` pixel for pixel, its top-left corner, trying every placement;
// nullopt when it lies nowhere.
std::optional<raster::Point> find_exact(const raster::Bitmap& whole, const raster::Bitmap& part);

// The pixels of `rect` of `b` (which must lie inside it).
raster::Bitmap crop(const raster::Bitmap& b, const raster::Rect& rect);

}  // namespace vesk::e2e
