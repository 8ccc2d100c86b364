#pragma once

// Internal: the part of a picture kept while a file is decoded. Decoders hand over every pixel
// they decode; only those inside the part are stored, so memory follows the part, not the
// picture.

#include <cstdint>
#include <vector>

#include "platform/images/image_file.h"

namespace vesk::images {

class Canvas {
 public:
  // Every kept pixel starts transparent (0, 0, 0, 0). Throws std::bad_alloc.
  Canvas(ImageSize size, PixelBox part);

  bool keeps_row(int y) const { return y >= part_.top && y < part_.bottom; }
  const PixelBox& part() const { return part_; }

  // `count` pixels (red, green, blue, alpha) of row y, at columns x, x + step, ...
  void put(int y, int x, int step, int count, const std::uint8_t* rgba);
  // A whole row of the picture.
  void put_row(int y, const std::uint8_t* rgba) { put(y, 0, 1, size_.width, rgba); }
  // The kept pixels of row y, from column part().left; null for a row not kept.
  std::uint8_t* kept_row(int y);

  std::vector<std::uint8_t> take() { return std::move(pixels_); }

 private:
  ImageSize size_;
  PixelBox part_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace vesk::images
