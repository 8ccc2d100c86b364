#pragma once

// Internal: blocks of pixels copied out of a bitmap and combined back into one.

#include <cstdint>

#include "platform/raster/bitmap.h"
#include "platform/raster/coords.h"

namespace vesk::raster {

// How a stored pixel s meets the pixel d already there.
enum class BlockOp { copy, exclusive_or, inclusive_or, intersect, inverted_copy };

// Copies the width x height pixels whose top-left corner is window point `at` into `out`, rows
// top to bottom, as 32-bit colours 0x00BBGGRR in the machine's byte order; pixels outside the
// bitmap read as 0. `out` needs no alignment.
void read_block(const Bitmap& bitmap, Point64 at, std::int64_t width, std::int64_t height,
                unsigned char* out);
// Combines the width x height colours of `in` (as read_block writes them) into the pixels at
// `at` and beyond, cut to `drawable`. Results keep the top byte 0.
void write_block(Bitmap& bitmap, const Rect& drawable, Point64 at, std::int64_t width,
                 std::int64_t height, const unsigned char* in, BlockOp op);

}  // namespace vesk::raster
