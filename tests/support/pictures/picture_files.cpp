/*
 * Builds BMP and GIF files as byte strings, and writes such strings to disk. The BMP functions
 * encode only the pixel data, then pass it to a shared helper that puts the headers, masks and
 * palette in front, since the sizes stored there depend on it. The GIF function appends its blocks
 * in file order and packs pixel codes through a bit writer. Multi-byte numbers go out low byte
 * first in both formats.
 */
#include "support/pictures/picture_files.h"

#include <fstream>
#include <stdexcept>

namespace vesk::test {
namespace {

void put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8 & 0xFF);
}
void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// Bits gathered least significant first, as GIF's LZW codes are stored.
class BitWriter {
 public:
  // Codes may straddle bytes. Putting 4, 1 and 5 at width 3 sets bits 2, 3, 6 and 8, which gives
  // the bytes 4C 01; the unused high bits of the last byte stay zero.
  void put(unsigned code, int width) {
    for (int i = 0; i < width; ++i) {
      if (used_ % 8 == 0) bytes_ += '\0';
      if (code >> i & 1) bytes_.back() = static_cast<char>(bytes_.back() | 1 << (used_ % 8));
      ++used_;
    }
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  int used_ = 0;
};

// The headers, masks and palette the layout describes, then the pixel bytes given.
std::string bmp_file(const BmpLayout& layout, std::uint32_t compression,
                     const std::string& pixels) {
  // Masks come before the palette, and both push the pixels back: with the three masks the offset
  // is 14 + 40 + 12 = 66.
  std::string extra;
  if (layout.masks_565) {
    put32(extra, 0xF800);
    put32(extra, 0x07E0);
    put32(extra, 0x001F);
  }
  for (std::uint32_t c : layout.palette) put32(extra, c);  // blue, green, red, 0
  const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(extra.size());
  std::string out = "BM";
  put32(out, offset + static_cast<std::uint32_t>(pixels.size()));
  put32(out, 0);
  put32(out, offset);
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(layout.width));
  // A negative height is how a BMP says that its first row is the top one.
  put32(out, static_cast<std::uint32_t>(layout.top_down ? -layout.height : layout.height));
  put16(out, 1);
  put16(out, static_cast<unsigned>(layout.bits));
  put32(out, compression);
  put32(out, static_cast<std::uint32_t>(pixels.size()));
  put32(out, 2835);
  put32(out, 2835);
  put32(out, static_cast<std::uint32_t>(layout.palette.size()));
  put32(out, 0);
  return out + extra + pixels;
}

}  // namespace

std::string bmp_rle8_bytes(const BmpLayout& layout) {
  std::string pixels;
  for (int y = layout.height - 1; y >= 0; --y) {
    for (int x = 0; x < layout.width; ++x) {
      pixels += '\x01';
      pixels += static_cast<char>(layout.value(x, y));
    }
    // The explicit length 2 is needed because a plain literal would end at its first zero byte.
    pixels += y == 0 ? std::string("\0\x01", 2) : std::string("\0\0", 2);  // end of bitmap, of row
  }
  return bmp_file(layout, 1, pixels);
}

std::string bmp_bytes(const BmpLayout& layout) {
  // Rounds the row's bits up to whole 32-bit words: 9 pixels of 4 bits are 36 bits, (36 + 31) / 32
  // = 2 words, 8 bytes.
  const int row_bytes = (layout.width * layout.bits + 31) / 32 * 4;
  std::string pixels;
  for (int r = 0; r < layout.height; ++r) {
    const int y = layout.top_down ? r : layout.height - 1 - r;
    std::string row(static_cast<std::size_t>(row_bytes), '\0');
    for (int x = 0; x < layout.width; ++x) {
      const std::uint32_t v = layout.value(x, y);
      if (layout.bits < 8) {
        const int bit = x * layout.bits;
        // With 4 bits, pixel 0 is shifted by 4 and pixel 1 by 0, so they share a byte. The value
        // must fit in `bits`, or it spills over its neighbours.
        const int shift = 8 - layout.bits - bit % 8;  // leftmost pixel in the high bits
        row[bit / 8] = static_cast<char>(row[bit / 8] | v << shift);
      } else {
        // Low byte first, so 0x00RRGGBB is stored as blue, green, red.
        for (int b = 0; b < layout.bits / 8; ++b)
          row[x * layout.bits / 8 + b] = static_cast<char>(v >> (8 * b) & 0xFF);
      }
    }
    pixels += row;
  }
  // Compression 3 tells the reader that colour masks follow the header; 0 is plain uncompressed
  // pixels.
  return bmp_file(layout, layout.masks_565 ? 3 : 0, pixels);
}

std::string gif_bytes(int width, int height, const std::vector<std::uint32_t>& palette,
                      const std::vector<std::vector<std::uint8_t>>& frames, int transparent) {
  if (palette.size() != 4) throw std::invalid_argument("a GIF here has four colours");
  std::string out = "GIF89a";
  put16(out, static_cast<unsigned>(width));
  put16(out, static_cast<unsigned>(height));
  out += '\x91';  // a global table of 2^(1 + 1) colours
  out += '\0';
  out += '\0';
  for (std::uint32_t c : palette) {
    out += static_cast<char>(c >> 16 & 0xFF);
    out += static_cast<char>(c >> 8 & 0xFF);
    out += static_cast<char>(c & 0xFF);
  }
  for (const auto& frame : frames) {
    // A graphic control block precedes each frame: the transparency flag, a delay of 10 hundredths
    // of a second, then the transparent index, which counts only when the flag is set.
    out += "\x21\xF9\x04";
    out += transparent >= 0 ? '\x01' : '\0';
    put16(out, 10);
    out += static_cast<char>(transparent >= 0 ? transparent : 0);
    out += '\0';
    out += '\x2C';
    put32(out, 0);
    put16(out, static_cast<unsigned>(width));
    put16(out, static_cast<unsigned>(height));
    out += '\0';
    // Two-bit pixels give three-bit codes, clear 4 and end 5. A clear before every pixel keeps
    // the code table from growing, so the codes are the pixels themselves.
    out += '\x02';
    BitWriter bits;
    for (std::uint8_t index : frame) {
      bits.put(4, 3);
      // An index must be below 4, as 4 and 5 would be read as the clear and end codes.
      bits.put(index, 3);
    }
    bits.put(5, 3);
    const std::string& data = bits.bytes();
    // GIF data travels in blocks of at most 255 bytes, each led by its length, and a zero length
    // ends them: 300 bytes become 255 and 45.
    for (std::size_t at = 0; at < data.size(); at += 255) {
      const std::size_t n = std::min<std::size_t>(255, data.size() - at);
      out += static_cast<char>(n);
      out += data.substr(at, n);
    }
    out += '\0';
  }
  out += '\x3B';
  return out;
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open or write leaves the stream in a failed state, and flushing brings out errors
  // still held back by buffering, so one check covers all three.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace vesk::test
