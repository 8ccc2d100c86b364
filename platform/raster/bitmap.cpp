/*
 * Sizes a bitmap's pixel store and fills it as a single span, which works because rows have no
 * padding.
 */
#include "platform/raster/bitmap.h"

#include "platform/raster/span.h"

namespace vesk::raster {

Bitmap::Bitmap(int width, int height) {
  // Width and height stay 0 too, matching the empty store.
  if (width < 1 || height < 1) return;
  width_ = width;
  height_ = height;
  // Zero without writing: see ZeroedAllocator.
  pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

void Bitmap::fill(Pixel p) {
  fill_span(pixels_.data(), pixels_.size(), p);
}

}  // namespace vesk::raster
