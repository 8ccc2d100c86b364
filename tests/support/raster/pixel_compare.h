#pragma once

// Bitmaps compared pixel for pixel, with a message that says where they differ.

#include <string>

#include "platform/raster/bitmap.h"

namespace vesk::test {

// Whether two bitmaps have the same size and the same pixels.
bool same_pixels(const raster::Bitmap& a, const raster::Bitmap& b);

// Empty when the bitmaps are the same; otherwise one line for a failure message: the sizes when
// they differ, else the first differing pixel (row by row) and how many pixels differ.
std::string pixel_differences(const raster::Bitmap& got, const raster::Bitmap& want);

}  // namespace vesk::test
