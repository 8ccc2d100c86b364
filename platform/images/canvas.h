#pragma once

// Internal: the part of a picture kept while a file is decoded. Decoders hand over every pixel
// they decode; only those inside the part are stored, so memory follows the part, not the
// picture.

#include <cstdint>

#include "platform/images/image_file.h"

namespace vesk::images {

class Canvas {
 public:
  // Every kept pixel starts transparent, unless `every_pixel_put` promises that the decoder
  // puts each one (then the block layout skips that first pass over the memory). Throws
  // std::bad_alloc.
  Canvas(ImageSize size, PixelBox part, KeptLayout layout = {}, bool every_pixel_put = false);

  bool keeps_row(int y) const { return y >= part_.top && y < part_.bottom; }
  const PixelBox& part() const { return part_; }

  // `count` pixels (red, green, blue, alpha) of row y, at columns x, x + step, ...
  void put(int y, int x, int step, int count, const std::uint8_t* rgba) {
    put_pixels(y, x, step, count, rgba, 4);
  }
  // The same for pixels of three bytes, red, green and blue, all opaque.
  void put_rgb(int y, int x, int step, int count, const std::uint8_t* rgb) {
    put_pixels(y, x, step, count, rgb, 3);
  }
  // A whole row of the picture.
  void put_row(int y, const std::uint8_t* rgba) { put(y, 0, 1, size_.width, rgba); }
  // The kept pixels of row y, from column part().left; null for a row not kept.
  std::uint8_t* kept_row(int y);
  // Where a decoder may write row y of the picture itself, as RGBA pixels, when all of it is
  // kept; null otherwise. Once written, the decoder calls row_written(y).
  std::uint8_t* whole_row(int y) {
    return part_.left == 0 && part_.right == size_.width ? kept_row(y) : nullptr;
  }
  void row_written(int y);

  // The memory: `reserve` bytes, then the kept pixels.
  PixelBytes take() { return std::move(bytes_); }

 private:
  void put_pixels(int y, int x, int step, int count, const std::uint8_t* in, int channels);
  // Stores `count` RGBA (channels 4) or RGB (channels 3) pixels as the layout wants them.
  void store(std::uint8_t* to, const std::uint8_t* in, std::size_t count, int channels) const;

  ImageSize size_;
  PixelBox part_;
  KeptLayout layout_;
  PixelBytes bytes_;
  std::uint8_t* pixels_ = nullptr;
};

}  // namespace vesk::images
