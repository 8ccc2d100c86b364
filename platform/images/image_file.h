#pragma once

// Internal: pictures read from files, decoded into plain RGBA pixels. Nothing outside this
// folder sees the decoding libraries.

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace vesk::images {

// The formats read: BMP, PNG, JPEG and the first frame of a GIF. Others are refused even where
// a library of the machine could decode them, so a program reads the same files everywhere.
struct ImageSize {
  int width = 0;
  int height = 0;
};

// Pixels of a picture from column `left` and row `top` up to, not including, `right` and
// `bottom`.
struct PixelBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right > left ? right - left : 0; }
  int height() const { return bottom > top ? bottom - top : 0; }
  bool empty() const { return width() == 0 || height() == 0; }
  bool contains(const PixelBox& other) const {
    return other.empty() || (other.left >= left && other.top >= top && other.right <= right &&
                             other.bottom <= bottom);
  }
};

// How kept pixels are laid out, four bytes each, rows top to bottom.
enum class Layout {
  // Red, green, blue and alpha (not premultiplied; 255 where the file has no alpha).
  rgba,
  // A 32-bit value 0xTTBBGGRR in the machine's byte order, TT the transparency (255 - alpha),
  // after `reserve` bytes the caller fills: the public image block, whose pixels without
  // transparency are plain colours.
  block,
};

// Memory from malloc, so that it can be handed to a C program that frees it with free().
struct FreeBytes {
  void operator()(std::uint8_t* bytes) const { std::free(bytes); }
};
using PixelBytes = std::unique_ptr<std::uint8_t[], FreeBytes>;

// The pixels kept of a picture of `size`: `part.width()` x `part.height()` pixels in `layout`,
// from `bytes.get() + reserve`.
struct RgbaImage {
  ImageSize size;
  PixelBox part;
  PixelBytes bytes;
  std::size_t reserve = 0;
  const std::uint8_t* pixels() const { return bytes.get() + reserve; }
};

// How decode_image lays out what it keeps.
struct KeptLayout {
  Layout layout = Layout::rgba;
  std::size_t reserve = 0;  // bytes left before the pixels, for the caller
};

// Whether a picture of this size may be decoded.
using SizeCheck = bool (*)(std::int64_t width, std::int64_t height);
// Which pixels of a picture of that size to keep (cut to the picture).
using PartChoice = std::function<PixelBox(ImageSize)>;

// The size the file's header declares, reading no more of it than the header. False, with the
// reason in `error`, for a file that cannot be opened or is not in one of the formats read.
bool read_image_size(const char* path, ImageSize& size, std::string& error);

// Decodes the file's picture, all of it, keeping the part that `keep` chooses: memory follows
// that part, not the picture. The size is read from the header first and a size that `fits`
// refuses is refused before anything is decoded. The file is read up to the end of its
// picture and no further: what follows is ignored. False, with the reason in `error` and
// `image` untouched, for a file that cannot be read, is not in a format read, or is truncated
// or corrupt.
bool decode_image(const char* path, SizeCheck fits, const PartChoice& keep, RgbaImage& image,
                  std::string& error, KeptLayout layout = {});

}  // namespace vesk::images
