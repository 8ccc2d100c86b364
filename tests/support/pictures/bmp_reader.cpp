/*
 * Loads a whole BMP into memory, picks header fields out by byte offset and flips the rows into a
 * top-down bitmap. A layout other than bottom-up 24-bit ends in nullopt.
 */
#include "support/pictures/bmp_reader.h"

#include <fstream>
#include <iterator>

namespace vesk::test {
namespace {

std::uint32_t le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  // Starts at the highest byte, so 36 00 00 00 gives 0x36 on a host of either byte order.
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

}  // namespace

std::optional<BmpFile> read_bmp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
  // 54 bytes are the 14-byte and 40-byte headers, so each fixed offset read below is in range.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  BmpFile f;
  f.bytes_on_disk = b.size();
  f.file_size = le(b, 2, 4);
  f.pixel_offset = le(b, 10, 4);
  const int width = static_cast<int>(le(b, 18, 4));
  const int height = static_cast<int>(le(b, 22, 4));
  f.bit_count = static_cast<std::uint16_t>(le(b, 28, 2));
  f.image_size = le(b, 34, 4);
  if (f.bit_count != 24 || width <= 0 || height <= 0) return std::nullopt;
  // Rows are padded to four bytes: width 3 needs 9 and takes 12.
  const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  if (f.pixel_offset + row * static_cast<std::size_t>(height) > b.size()) return std::nullopt;
  f.pixels = raster::Bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    const unsigned char* p =
        b.data() + f.pixel_offset + row * static_cast<std::size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x, p += 3) {
      f.pixels.set(x, y, (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0]);
    }
  }
  return f;
}

}  // namespace vesk::test
