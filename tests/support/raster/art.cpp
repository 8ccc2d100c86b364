/*
 * Turns a rectangle of a bitmap into text by looking up each pixel in a map from pixel to
 * character; the ink and paper form only builds a two-entry map for the other.
 */
#include "support/raster/art.h"

namespace vesk::test {

std::string ascii_art(const raster::Bitmap& bitmap, const raster::Rect& area, raster::Pixel ink,
                      raster::Pixel paper) {
  return ascii_art(bitmap, area, {{paper, '.'}, {ink, '#'}});
}

std::string ascii_art(const raster::Bitmap& bitmap, const raster::Rect& area,
                      const std::map<raster::Pixel, char>& legend, char other) {
  std::string out;
  // The right and bottom edges are exclusive.
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const auto it = legend.find(bitmap.at(x, y));
      out += it == legend.end() ? other : it->second;
    }
    out += '\n';
  }
  return out;
}

}  // namespace vesk::test
