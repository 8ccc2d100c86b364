#pragma once

// Small picture files written byte by byte, for the tests that read pictures.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vesk::test {

// A BMP of width x height with a 40-byte header. bits 1, 4 and 8: `value` gives each pixel's
// index into `palette` (0x00RRGGBB entries); 16: a 5-5-5 value (or 5-6-5 with `masks_565`),
// 24 and 32: 0x00RRGGBB (32 writes the top byte as it is). Rows are bottom-up unless top_down.
struct BmpLayout {
  int bits = 24;
  int width = 1;
  int height = 1;
  std::vector<std::uint32_t> palette;
  std::function<std::uint32_t(int x, int y)> value;
  bool top_down = false;
  bool masks_565 = false;
};
std::string bmp_bytes(const BmpLayout& layout);
// The same picture of bits 8 as a run-length encoded BMP: each pixel a run of one, rows bottom-up.
std::string bmp_rle8_bytes(const BmpLayout& layout);

// A GIF of width x height with a four-colour table (0x00RRGGBB); each frame is the full picture
// as indices, rows top to bottom. `transparent`: the index drawn as transparent, or -1.
std::string gif_bytes(int width, int height, const std::vector<std::uint32_t>& palette,
                      const std::vector<std::vector<std::uint8_t>>& frames, int transparent = -1);

// Writes the bytes to the file, replacing it.
void write_file(const std::string& path, const std::string& bytes);

}  // namespace vesk::test
