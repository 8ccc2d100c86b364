#pragma once

// Internal: pictures read from files, decoded whole into plain RGBA pixels. Nothing outside
// image_file.cpp sees the decoding library.

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::images {

// The formats read: BMP, PNG, JPEG and the first frame of a GIF. Others are refused even where
// the machine could decode them, so a program reads the same files on every machine.
struct ImageSize {
  int width = 0;
  int height = 0;
};

// width x height pixels, rows top to bottom, four bytes each: red, green, blue and alpha (not
// premultiplied; 255 where the file has no alpha).
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// Whether a picture of this size may be decoded.
using SizeCheck = bool (*)(std::int64_t width, std::int64_t height);

// The size the file's header declares, reading no more of it than the header. False, with the
// reason in `error`, for a file that cannot be opened or is not in one of the formats read.
bool read_image_size(const char* path, ImageSize& size, std::string& error);

// Decodes the whole file into `image`. The size is read from the header first and a size that
// `fits` refuses is refused before anything is decoded. False, with the reason in `error` and
// `image` untouched, for a file that cannot be read, is not in a format read, or is truncated
// or corrupt.
bool decode_image(const char* path, SizeCheck fits, RgbaImage& image, std::string& error);

}  // namespace vesk::images
