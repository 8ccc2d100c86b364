#pragma once

// Internal: filling runs of pixels at memory speed.

#include <array>
#include <cstddef>
#include <cstring>
#include <cwchar>

#include "platform/raster/color.h"

namespace vesk::raster {

static_assert(sizeof(wchar_t) == sizeof(Pixel), "wmemset must fill 32-bit pixels");

// glibc's wmemset stores long runs of 32-bit values as fast as memset, where a plain loop is
// several times slower; a short run is over before the call would have started.
// Short runs go out four pixels per store, the last store overlapping the one before: a row
// of a small bar is two or three stores, not a store per pixel.
inline void fill_span(Pixel* dst, std::size_t count, Pixel p) {
  if (count < 4) {
    for (std::size_t i = 0; i < count; ++i) dst[i] = p;
    return;
  }
  if (count <= 32) {
    const std::array<Pixel, 4> quad{p, p, p, p};
    for (std::size_t i = 0; i + 4 < count; i += 4) std::memcpy(dst + i, quad.data(), sizeof quad);
    std::memcpy(dst + count - 4, quad.data(), sizeof quad);
    return;
  }
  std::wmemset(reinterpret_cast<wchar_t*>(dst), static_cast<wchar_t>(p), count);
}

}  // namespace vesk::raster
