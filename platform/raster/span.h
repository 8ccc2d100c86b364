#pragma once

// Internal: filling runs of pixels at memory speed.

#include <cstddef>
#include <cwchar>

#include "platform/raster/color.h"

namespace vesk::raster {

static_assert(sizeof(wchar_t) == sizeof(Pixel), "wmemset must fill 32-bit pixels");

// glibc's wmemset stores 32-bit values as fast as memset; a plain loop is several times slower.
inline void fill_span(Pixel* dst, std::size_t count, Pixel p) {
  std::wmemset(reinterpret_cast<wchar_t*>(dst), static_cast<wchar_t>(p), count);
}

}  // namespace vesk::raster
