#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/raster/bitmap.h"

namespace vesk {

// The 40-byte header of a device-independent bitmap.
struct BitmapInfoHeader {
  std::uint32_t biSize = 40;
  std::int32_t biWidth = 0;
  std::int32_t biHeight = 0;
  std::uint16_t biPlanes = 1;
  std::uint16_t biBitCount = 0;
  std::uint32_t biCompression = 0;
  std::uint32_t biSizeImage = 0;
  std::int32_t biXPelsPerMeter = 0;
  std::int32_t biYPelsPerMeter = 0;
  std::uint32_t biClrUsed = 0;
  std::uint32_t biClrImportant = 0;
};

inline constexpr std::uint32_t kFileHeaderBytes = 14;
inline constexpr std::uint32_t kInfoHeaderBytes = 40;

// Stores `v` at `p` as bitmap files hold numbers: four bytes, least significant first.
void put32(std::uint8_t* p, std::uint32_t v);

// The bit count a bitmap of planes x bits per pixel is written with: 1, 4, 8 or 24.
std::uint16_t dib_bit_count(int planes_times_bits);
std::uint32_t dib_color_count(const BitmapInfoHeader& header);
std::uint32_t dib_palette_bytes(const BitmapInfoHeader& header);
// Bytes of one pixel row, padded to a multiple of 4, and of all rows.
std::uint32_t dib_row_bytes(const BitmapInfoHeader& header);
std::uint32_t dib_image_bytes(const BitmapInfoHeader& header);

// The header, the colour table and the pixel rows (bottom row first) in one block, laid out as a
// bitmap file from its byte 14 on. Pages are 32 bits per pixel, written as 24. Null for an empty
// bitmap or when memory runs out.
std::optional<std::vector<std::uint8_t>> bitmap_to_dib(const raster::Bitmap& bitmap);
BitmapInfoHeader dib_header(const std::vector<std::uint8_t>& block);

// Writes "BM", the file header and the block. The bytes go to a temporary file in the target's
// folder that replaces the target only when all of them were written, so a failed write leaves
// an existing file as it was. True on success.
bool write_dib_file(const std::optional<std::vector<std::uint8_t>>& block,
                    const std::string& file_name);

}  // namespace vesk
