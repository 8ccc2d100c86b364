#pragma once

// Pictures encoded by the formats' own libraries (libpng, libjpeg-turbo), in memory, for the
// tests that read them back: kinds of file that cannot be written byte by byte in a few lines.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vesk::test {

// Each pixel's colour 0x00RRGGBB, or with alpha 0xAARRGGBB.
using PictureAt = std::function<std::uint32_t(int x, int y)>;

struct PngLayout {
  int width = 1;
  int height = 1;
  PictureAt value;
  bool alpha = false;       // 8-bit RGBA, else 8-bit RGB
  bool interlaced = false;  // Adam7
  int level = 6;            // zlib's compression level
};
std::string png_bytes(const PngLayout& layout);

struct JpegLayout {
  int width = 1;
  int height = 1;
  PictureAt value;
  bool progressive = false;
  int quality = 100;
};
std::string jpeg_bytes(const JpegLayout& layout);

// The pixels libjpeg-turbo itself decodes from a JPEG, 0x00RRGGBB, rows top to bottom.
std::vector<std::uint32_t> jpeg_decoded(const std::string& bytes, int& width, int& height);

}  // namespace vesk::test
