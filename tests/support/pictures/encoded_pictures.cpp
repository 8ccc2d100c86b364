/*
 * Encodes pictures to PNG and JPEG strings in memory, and decodes JPEG bytes to pixels for
 * comparison. Each public function creates the library's struct and the buffers, then hands them
 * to a helper that calls setjmp and does the coding. A library error jumps back into that helper,
 * which returns false; the public function then destroys the struct and throws. Buffers therefore
 * live in the outer frame, where ordinary C++ cleanup still reaches them.
 */
#include "support/pictures/encoded_pictures.h"

#include <png.h>
// jpeglib.h needs size_t and FILE first.
#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace vesk::test {
namespace {

void append(png_structp png, png_bytep data, std::size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// Fills the rows of a png_write call; in its own frame, which libpng may leave by longjmp.
bool write_png_rows(png_structp png, png_infop info, const PngLayout& layout, std::string& out,
                    std::vector<png_byte>& row) {
  // An error in a libpng call below lands here a second time with a nonzero value. The jump runs
  // no destructors, so locals in this function must stay trivially destructible; that is why `out`
  // and `row` are passed in.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, &append, nullptr);
  png_set_compression_level(png, layout.level);
  png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width),
               static_cast<png_uint_32>(layout.height), 8,
               layout.alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const int channels = layout.alpha ? 4 : 3;
  // Adam7 takes seven passes. Each pass is given the complete rows again and libpng picks out the
  // pixels that belong to it, so `value` is called seven times per pixel and must give the same
  // answer each time.
  const int passes = layout.interlaced ? png_set_interlace_handling(png) : 1;
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < layout.height; ++y) {
      for (int x = 0; x < layout.width; ++x) {
        const std::uint32_t v = layout.value(x, y);
        // The caller sizes the row for four channels, which also covers the three-channel case.
        png_byte* p = &row[static_cast<std::size_t>(x) * channels];
        p[0] = static_cast<png_byte>(v >> 16);
        p[1] = static_cast<png_byte>(v >> 8);
        p[2] = static_cast<png_byte>(v);
        if (layout.alpha) p[3] = static_cast<png_byte>(v >> 24);
      }
      png_write_row(png, row.data());
    }
  png_write_end(png, nullptr);
  return true;
}

// `pub` must stay the first member: libjpeg keeps only a pointer to it, and the handlers cast that
// pointer back to the whole struct to reach `jump`.
struct JpegErrors {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its default handler ends the process.
// Jumping out lets the test report an exception instead.
void jpeg_fail(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

bool compress(jpeg_compress_struct& info, const JpegLayout& layout, std::vector<JSAMPLE>& row) {
  if (setjmp(reinterpret_cast<JpegErrors*>(info.err)->jump)) return false;
  info.image_width = static_cast<JDIMENSION>(layout.width);
  info.image_height = static_cast<JDIMENSION>(layout.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; quality and progression adjust
  // the defaults, so they come after.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, layout.quality, TRUE);
  if (layout.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  // jpeg_write_scanlines advances next_scanline, which makes it the loop's counter.
  while (info.next_scanline < info.image_height) {
    const int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < layout.width; ++x) {
      const std::uint32_t v = layout.value(x, y);
      row[static_cast<std::size_t>(x) * 3] = static_cast<JSAMPLE>(v >> 16);
      row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<JSAMPLE>(v >> 8);
      row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<JSAMPLE>(v);
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  return true;
}

bool decompress(jpeg_decompress_struct& info, std::vector<std::uint32_t>& pixels,
                std::vector<JSAMPLE>& row) {
  if (setjmp(reinterpret_cast<JpegErrors*>(info.err)->jump)) return false;
  jpeg_read_header(&info, TRUE);
  // Has to sit between the two calls: reading the header picks a default output colour space, and
  // starting the decompression fixes it.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  // output_width is settled by jpeg_start_decompress, so the row cannot be sized earlier.
  row.resize(static_cast<std::size_t>(info.output_width) * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    for (std::size_t x = 0; x < info.output_width; ++x)
      pixels.push_back(std::uint32_t{row[x * 3]} << 16 | std::uint32_t{row[x * 3 + 1]} << 8 |
                       row[x * 3 + 2]);
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

std::string png_bytes(const PngLayout& layout) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::string out;
  std::vector<png_byte> row(static_cast<std::size_t>(layout.width) * 4);
  const bool written = write_png_rows(png, info, layout, out, row);
  png_destroy_write_struct(&png, &info);
  if (!written) throw std::runtime_error("libpng could not write the picture");
  return out;
}

std::string jpeg_bytes(const JpegLayout& layout) {
  jpeg_compress_struct info{};
  JpegErrors errors{};
  info.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = &jpeg_fail;
  jpeg_create_compress(&info);
  // Given a null pointer, jpeg_mem_dest allocates the buffer itself with malloc, and finishing the
  // compression stores its final address and size here. The caller owns it, hence the std::free
  // after the copy.
  unsigned char* data = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &data, &size);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(layout.width) * 3);
  const bool written = compress(info, layout, row);
  jpeg_destroy_compress(&info);
  std::string out(reinterpret_cast<char*>(data), written ? size : 0);
  std::free(data);
  if (!written) throw std::runtime_error("libjpeg could not write the picture");
  return out;
}

std::vector<std::uint32_t> jpeg_decoded(const std::string& bytes, int& width, int& height) {
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  info.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = &jpeg_fail;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  std::vector<std::uint32_t> pixels;
  std::vector<JSAMPLE> row;
  const bool read = decompress(info, pixels, row);
  // Assigned before the throw, so a failed read overwrites the caller's values too.
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  jpeg_destroy_decompress(&info);
  if (!read) throw std::runtime_error("libjpeg could not read the picture");
  return pixels;
}

}  // namespace vesk::test
