/*
 * Keeps one table of blended pixels; the returned reference is to that table, so a later call with
 * other colours overwrites it.
 */
#include "platform/raster/coverage_colors.h"

namespace vesk::raster {

const std::array<Pixel, 256>& CoverageColors::use(Pixel ink, Pixel background) {
  if (made_ && ink == ink_ && background == background_) return pixels_;
  for (int a = 0; a < 256; ++a) {
    Pixel p = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const int b = static_cast<int>((background >> shift) & 0xFFu);
      const int i = static_cast<int>((ink >> shift) & 0xFFu);
      // Rounded to nearest, halves away from the background; exact at 0 and 255.
      const int d = (i - b) * a;
      // Division truncates toward zero, so negative differences are rounded by magnitude: ink 0 on
      // 255 at coverage 128 gives 255 - 32767 / 255 = 127.
      const int c = b + (d >= 0 ? (d + 127) / 255 : -((-d + 127) / 255));
      p |= static_cast<Pixel>(c) << shift;
    }
    pixels_[static_cast<std::size_t>(a)] = p;
  }
  made_ = true;
  ink_ = ink;
  background_ = background;
  return pixels_;
}

}  // namespace vesk::raster
