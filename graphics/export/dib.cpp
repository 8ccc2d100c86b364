/*
 * Turns a page bitmap into an uncompressed 24-bit block and reads such a block's header back.
 * bitmap_to_dib fills in a header, sizes the block from it, then writes the header and the pixel
 * rows. store_header and dib_header share the same fixed offsets, so a change to one must be
 * matched in the other. Numbers go through byte shifts, which keeps the layout independent of the
 * machine's byte order.
 */
#include "graphics/export/dib.h"

#include <cstring>
#include <new>

namespace vesk {
namespace {

// Keeps the low 16 bits, low byte first: 0x1234 is stored as 34 12.
void put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
std::uint32_t get16(const std::uint8_t* p) {
  return p[0] | (std::uint32_t{p[1]} << 8);
}
std::uint32_t get32(const std::uint8_t* p) {
  return get16(p) | (get16(p + 2) << 16);
}

void store_header(const BitmapInfoHeader& h, std::uint8_t* p) {
  put32(p + 0, h.biSize);
  put32(p + 4, static_cast<std::uint32_t>(h.biWidth));
  put32(p + 8, static_cast<std::uint32_t>(h.biHeight));
  put16(p + 12, h.biPlanes);
  put16(p + 14, h.biBitCount);
  put32(p + 16, h.biCompression);
  put32(p + 20, h.biSizeImage);
  put32(p + 24, static_cast<std::uint32_t>(h.biXPelsPerMeter));
  put32(p + 28, static_cast<std::uint32_t>(h.biYPelsPerMeter));
  put32(p + 32, h.biClrUsed);
  put32(p + 36, h.biClrImportant);
}

}  // namespace

void put32(std::uint8_t* p, std::uint32_t v) {
  put16(p, v & 0xFFFF);
  put16(p + 2, v >> 16);
}

// Rounds up to the next depth written: 2 gives 4, 5 gives 8, and 16 or 32 gives 24.
std::uint16_t dib_bit_count(int planes_times_bits) {
  if (planes_times_bits <= 1) return 1;
  if (planes_times_bits <= 4) return 4;
  if (planes_times_bits <= 8) return 8;
  return 24;
}

std::uint32_t dib_color_count(const BitmapInfoHeader& header) {
  // An explicit count wins; zero means the full palette of the depth, and 24 bits has none.
  if (header.biClrUsed != 0) return header.biClrUsed;
  switch (header.biBitCount) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    default:
      return 0;
  }
}

std::uint32_t dib_palette_bytes(const BitmapInfoHeader& header) {
  return dib_color_count(header) * 4;
}

std::uint32_t dib_row_bytes(const BitmapInfoHeader& header) {
  // Rounds up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, so 3 words or 12 bytes, 3 of
  // them padding.
  return (std::uint32_t{header.biBitCount} * static_cast<std::uint32_t>(header.biWidth) + 31) / 32 *
         4;
}

std::uint32_t dib_image_bytes(const BitmapInfoHeader& header) {
  return dib_row_bytes(header) * static_cast<std::uint32_t>(header.biHeight);
}

// The block must hold at least 40 bytes, as the reads run through byte 39.
BitmapInfoHeader dib_header(const std::vector<std::uint8_t>& block) {
  BitmapInfoHeader h;
  const std::uint8_t* p = block.data();
  h.biSize = get32(p + 0);
  h.biWidth = static_cast<std::int32_t>(get32(p + 4));
  h.biHeight = static_cast<std::int32_t>(get32(p + 8));
  h.biPlanes = static_cast<std::uint16_t>(get16(p + 12));
  h.biBitCount = static_cast<std::uint16_t>(get16(p + 14));
  h.biCompression = get32(p + 16);
  h.biSizeImage = get32(p + 20);
  h.biXPelsPerMeter = static_cast<std::int32_t>(get32(p + 24));
  h.biYPelsPerMeter = static_cast<std::int32_t>(get32(p + 28));
  h.biClrUsed = get32(p + 32);
  h.biClrImportant = get32(p + 36);
  return h;
}

std::optional<std::vector<std::uint8_t>> bitmap_to_dib(const raster::Bitmap& bitmap) {
  if (bitmap.empty()) return std::nullopt;
  BitmapInfoHeader header;
  header.biWidth = bitmap.width();
  header.biHeight = bitmap.height();
  header.biBitCount = dib_bit_count(32);
  // A file's size is a 32-bit field: larger pictures cannot be written.
  const std::uint64_t image_bytes =
      (std::uint64_t{header.biBitCount} * static_cast<std::uint64_t>(header.biWidth) + 31) / 32 *
      4 * static_cast<std::uint64_t>(header.biHeight);
  // Computed in 64 bits so that the test itself cannot wrap. Both headers are subtracted because
  // they count towards the file size too. Past this test the 32-bit size functions give exact
  // results.
  if (image_bytes > 0xFFFFFFFFull - kFileHeaderBytes - kInfoHeaderBytes) return std::nullopt;
  header.biSizeImage = dib_image_bytes(header);

  const std::size_t pixels_at = kInfoHeaderBytes + dib_palette_bytes(header);
  std::vector<std::uint8_t> block;
  try {
    // The zero fill also supplies the row padding, which the pixel loop never writes.
    block.assign(pixels_at + header.biSizeImage, 0);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  store_header(header, block.data());

  const std::uint32_t row_bytes = dib_row_bytes(header);
  for (int y = 0; y < bitmap.height(); ++y) {
    // Rows are stored bottom-up, each pixel as blue, green, red.
    std::uint8_t* out =
        block.data() + pixels_at + static_cast<std::size_t>(bitmap.height() - 1 - y) * row_bytes;
    const raster::Pixel* in = bitmap.scanline(y);
    for (int x = 0; x < bitmap.width(); ++x) {
      const raster::Pixel p = in[x];
      // The pixel's lowest byte goes out first and its top byte is dropped, taking 32 bits to 24.
      out[0] = static_cast<std::uint8_t>(p);
      out[1] = static_cast<std::uint8_t>(p >> 8);
      out[2] = static_cast<std::uint8_t>(p >> 16);
      out += 3;
    }
  }
  return block;
}

}  // namespace vesk
