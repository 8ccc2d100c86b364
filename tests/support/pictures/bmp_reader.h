#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/raster/bitmap.h"

namespace vesk::test {

// A 24-bit bitmap file read back: its header numbers and its pixels as 0x00RRGGBB.
struct BmpFile {
  std::uint32_t file_size = 0;     // bfSize
  std::uint32_t pixel_offset = 0;  // bfOffBits
  std::uint16_t bit_count = 0;
  std::uint32_t image_size = 0;  // biSizeImage
  std::size_t bytes_on_disk = 0;
  raster::Bitmap pixels;
};

// Reads a bottom-up 24-bit BMP; nullopt when the file is missing or not such a file.
std::optional<BmpFile> read_bmp(const std::string& path);

}  // namespace vesk::test
