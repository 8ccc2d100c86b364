#pragma once

// Bitmap regions as text, so that a failing pixel test shows the picture.

#include <map>
#include <string>

#include "platform/raster/bitmap.h"

namespace vesk::test {

// One line per row of `area`, each ended by '\n': '#' for `ink`, '.' for `paper`, '?' for any
// other pixel.
std::string ascii_art(const raster::Bitmap& bitmap, const raster::Rect& area, raster::Pixel ink,
                      raster::Pixel paper = 0);
// The same with a legend of its own; pixels not in it show as `other`.
std::string ascii_art(const raster::Bitmap& bitmap, const raster::Rect& area,
                      const std::map<raster::Pixel, char>& legend, char other = '?');

}  // namespace vesk::test
