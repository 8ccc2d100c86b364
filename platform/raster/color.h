#pragma once

#include <cstdint>

namespace vesk::raster {

// Page attributes hold colours as the drawing interface gives them: 0x00BBGGRR.
using ColorRef = std::uint32_t;
// Bitmap pixels are 0x00RRGGBB.
using Pixel = std::uint32_t;

constexpr Pixel pixel_from_colorref(ColorRef c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr ColorRef colorref_from_pixel(Pixel p) {
  return pixel_from_colorref(p);
}

}  // namespace vesk::raster
