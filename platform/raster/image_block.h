#pragma once

// Internal: blocks of pixels copied out of a bitmap and combined back into one.

#include <cstdint>

#include "platform/raster/bitmap.h"
#include "platform/raster/block_pixels.h"
#include "platform/raster/coords.h"

namespace vesk::raster {

// Copies the width x height pixels whose top-left corner is window point `at` into `out`, rows
// top to bottom, as 32-bit colours 0x00BBGGRR in the machine's byte order; pixels outside the
// bitmap read as 0. `out` needs no alignment.
void read_block(const Bitmap& bitmap, Point64 at, std::int64_t width, std::int64_t height,
                unsigned char* out);
// Combines the width x height colours of `in` (as read_block writes them) into the pixels at
// `at` and beyond, cut to `drawable`. Results keep the top byte 0.
// (`in` may hold a transparency in each top byte: only BlockOp::blend reads it.)
void write_block(Bitmap& bitmap, const Rect& drawable, Point64 at, std::int64_t width,
                 std::int64_t height, const unsigned char* in, BlockOp op);

// Combines `part` (in block pixels, inside the block) of a block `block_width` pixels wide into
// the pixels at `at` and beyond, cut to `drawable`.
void write_block_part(Bitmap& bitmap, const Rect& drawable, Point64 at, const unsigned char* in,
                      std::int64_t block_width, const Rect64& part, BlockOp op);

// Combines `part` of a block scaled to fill `target` (window pixels): each target pixel takes the
// part's pixel under its centre, or with `smooth` the mean of the four nearest weighted by
// distance (never a pixel outside the part). Cut to `drawable`.
void write_block_scaled(Bitmap& bitmap, const Rect& drawable, const Rect64& target,
                        const unsigned char* in, std::int64_t block_width, const Rect64& part,
                        BlockOp op, bool smooth);

}  // namespace vesk::raster
