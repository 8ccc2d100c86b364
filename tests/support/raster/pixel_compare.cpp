/*
 * Compares two bitmaps of equal size pixel by pixel, either as a plain yes or no or as a message
 * for a failed test.
 */
#include "support/raster/pixel_compare.h"

#include <algorithm>
#include <cstddef>
#include <sstream>

namespace vesk::test {

bool same_pixels(const raster::Bitmap& a, const raster::Bitmap& b) {
  // The sizes are compared first because std::equal takes its length from a alone and would
  // otherwise read past a smaller b.
  return a.width() == b.width() && a.height() == b.height() &&
         std::equal(a.data(), a.data() + static_cast<std::ptrdiff_t>(a.width()) * a.height(),
                    b.data());
}

std::string pixel_differences(const raster::Bitmap& got, const raster::Bitmap& want) {
  std::ostringstream out;
  if (got.width() != want.width() || got.height() != want.height()) {
    out << "size " << got.width() << " x " << got.height() << ", expected " << want.width() << " x "
        << want.height();
    return out.str();
  }
  long differing = 0;
  for (int y = 0; y < got.height(); ++y) {
    for (int x = 0; x < got.width(); ++x) {
      if (got.at(x, y) == want.at(x, y)) continue;
      if (differing++ == 0) {
        // Hex applies to the pixel values only; std::dec is restored so that the count at the end
        // prints in decimal.
        out << "first at (" << x << ", " << y << "): 0x" << std::hex << got.at(x, y)
            << ", expected 0x" << want.at(x, y) << std::dec;
      }
    }
  }
  if (differing > 0) out << "; " << differing << " pixels differ";
  return out.str();
}

}  // namespace vesk::test
