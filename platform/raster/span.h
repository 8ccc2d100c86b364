#pragma once

// Internal: filling runs of pixels at memory speed.

#include <array>
#include <cstddef>
#include <cstring>
#include <cwchar>

#include "platform/raster/color.h"

namespace vesk::raster {

static_assert(sizeof(wchar_t) == sizeof(Pixel), "wmemset must fill 32-bit pixels");

// Runs of kQuadRunMin to kQuadRunMax pixels go out four pixels per store, the last store
// overlapping the one before: a row of a small bar is two or three stores, not a store per pixel.
inline constexpr std::size_t kQuadRunMin = 4;
inline constexpr std::size_t kQuadRunMax = 32;
using Quad = std::array<Pixel, 4>;

inline void fill_quads(Pixel* dst, std::size_t count, const Quad& quad) {
  for (std::size_t i = 0; i + 4 < count; i += 4) std::memcpy(dst + i, quad.data(), sizeof quad);
  std::memcpy(dst + count - 4, quad.data(), sizeof quad);
}

// glibc's wmemset stores long runs of 32-bit values as fast as memset, where a plain loop is
// several times slower; a short run is over before the call would have started.
inline void fill_span(Pixel* dst, std::size_t count, Pixel p) {
  if (count < kQuadRunMin) {
    for (std::size_t i = 0; i < count; ++i) dst[i] = p;
  } else if (count <= kQuadRunMax) {
    fill_quads(dst, count, {p, p, p, p});
  } else {
    std::wmemset(reinterpret_cast<wchar_t*>(dst), static_cast<wchar_t>(p), count);
  }
}

}  // namespace vesk::raster
