#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/raster/color.h"
#include "platform/raster/geometry.h"
#include "platform/raster/zeroed_allocator.h"

namespace vesk::raster {

// Owns width x height pixels of 0x00RRGGBB, rows top to bottom, no padding.
class Bitmap {
 public:
  Bitmap() = default;
  // Sizes below 1 give an empty bitmap. New pixels are 0 (black).
  Bitmap(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  Rect bounds() const { return {0, 0, width_, height_}; }
  bool empty() const { return pixels_.empty(); }
  // Whether `area` is empty or lies inside the bitmap: what writers of raw pixels expect.
  bool holds(const Rect& area) const {
    return area.empty() ||
           (area.left >= 0 && area.top >= 0 && area.right <= width_ && area.bottom <= height_);
  }

  Pixel* scanline(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const Pixel* scanline(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }
  Pixel at(int x, int y) const { return scanline(y)[x]; }
  void set(int x, int y, Pixel p) { scanline(y)[x] = p; }
  Pixel* data() { return pixels_.data(); }
  const Pixel* data() const { return pixels_.data(); }

  void fill(Pixel p);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel, ZeroedAllocator<Pixel>> pixels_;
};

// Copies src_rect of src to dst with its top-left corner at dst_at. Both rectangles are clipped
// to their bitmaps (and to dst_clip, in dst coordinates); pixels outside are neither read nor
// written.
void copy_block(Bitmap& dst, Point dst_at, const Bitmap& src, Rect src_rect);
void copy_block(Bitmap& dst, Point dst_at, const Bitmap& src, Rect src_rect, Rect dst_clip);

// Scales all of src into dst_rect of dst with nearest-neighbour sampling (pixel centres), so
// whole-number factors give crisp square blocks. Clipped to dst.
void stretch_block(Bitmap& dst, Rect dst_rect, const Bitmap& src);

}  // namespace vesk::raster
