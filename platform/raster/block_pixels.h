#pragma once

// Internal: one row of block pixels (0xTTBBGGRR, TT the transparency) combined into bitmap
// pixels (0x00RRGGBB) by a block operation. Inline templates, one per operation, so that each
// row loop is free of per-pixel tests and the compiler vectorises it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/raster/bitmap.h"

namespace vesk::raster {

// How a stored pixel s meets the pixel d already there; blend lays s over d by its alpha
// (255 minus its transparency).
enum class BlockOp { copy, exclusive_or, inclusive_or, intersect, inverted_copy, blend };

// A block pixel as read from memory that needs no alignment.
inline std::uint32_t load_block_pixel(const unsigned char* at) {
  std::uint32_t v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// The colour of a block pixel as a bitmap pixel: red and blue change places, the top byte goes.
inline Pixel block_to_pixel(std::uint32_t v) {
  return (v & 0xFFu) << 16 | (v & 0xFF00u) | (v >> 16 & 0xFFu);
}

// (s * a + d * (255 - a)) / 255 per channel, rounded to nearest.
inline Pixel blend_pixel(Pixel s, Pixel d, std::uint32_t a) {
  Pixel out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::uint32_t sc = s >> shift & 0xFF;
    const std::uint32_t dc = d >> shift & 0xFF;
    out |= ((sc * a + dc * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

template <BlockOp kOp>
inline Pixel combine_pixel(std::uint32_t v, Pixel d) {
  const Pixel s = block_to_pixel(v);
  if constexpr (kOp == BlockOp::copy) {
    return s;
  } else if constexpr (kOp == BlockOp::exclusive_or) {
    return (d ^ s) & 0xFFFFFFu;
  } else if constexpr (kOp == BlockOp::inclusive_or) {
    return (d | s) & 0xFFFFFFu;
  } else if constexpr (kOp == BlockOp::intersect) {
    return d & s & 0xFFFFFFu;
  } else if constexpr (kOp == BlockOp::inverted_copy) {
    return ~s & 0xFFFFFFu;
  } else {
    const std::uint32_t alpha = 255 - (v >> 24);
    if (alpha == 255) return s;
    if (alpha == 0) return d & 0xFFFFFFu;
    return blend_pixel(s, d & 0xFFFFFFu, alpha);
  }
}

// `count` block pixels from `src` combined into `dst`. Four at a time in a vector of the
// compiler's (the plain loop is not vectorised at -O2: its count is not a multiple of four),
// except for blend, whose pixels mostly take one of its two quick ways.
template <BlockOp kOp>
inline void combine_row(Pixel* dst, const unsigned char* src, std::size_t count) {
  std::size_t i = 0;
  if constexpr (kOp != BlockOp::blend) {
    typedef std::uint32_t Pixels4 __attribute__((vector_size(16)));
    for (; i + 4 <= count; i += 4) {
      Pixels4 v, d;
      std::memcpy(&v, src + i * 4, 16);
      std::memcpy(&d, dst + i, 16);
      const Pixels4 s = (v & 0xFFu) << 16 | (v & 0xFF00u) | (v >> 16 & 0xFFu);
      Pixels4 out;
      if constexpr (kOp == BlockOp::copy) {
        out = s;
      } else if constexpr (kOp == BlockOp::exclusive_or) {
        out = (d ^ s) & 0xFFFFFFu;
      } else if constexpr (kOp == BlockOp::inclusive_or) {
        out = (d | s) & 0xFFFFFFu;
      } else if constexpr (kOp == BlockOp::intersect) {
        out = d & s & 0xFFFFFFu;
      } else {
        out = ~s & 0xFFFFFFu;
      }
      std::memcpy(dst + i, &out, 16);
    }
  }
  for (; i < count; ++i) dst[i] = combine_pixel<kOp>(load_block_pixel(src + i * 4), dst[i]);
}

// Calls f with the operation as a compile-time constant: f(std::integral_constant<BlockOp, op>).
template <typename F>
inline void with_block_op(BlockOp op, F&& f) {
  switch (op) {
    case BlockOp::copy:
      return f(std::integral_constant<BlockOp, BlockOp::copy>{});
    case BlockOp::exclusive_or:
      return f(std::integral_constant<BlockOp, BlockOp::exclusive_or>{});
    case BlockOp::inclusive_or:
      return f(std::integral_constant<BlockOp, BlockOp::inclusive_or>{});
    case BlockOp::intersect:
      return f(std::integral_constant<BlockOp, BlockOp::intersect>{});
    case BlockOp::inverted_copy:
      return f(std::integral_constant<BlockOp, BlockOp::inverted_copy>{});
    case BlockOp::blend:
      return f(std::integral_constant<BlockOp, BlockOp::blend>{});
  }
}

}  // namespace vesk::raster
