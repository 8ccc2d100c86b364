#include "platform/raster/bitmap.h"

#include "platform/raster/span.h"

namespace vesk::raster {

Bitmap::Bitmap(int width, int height) {
  if (width < 1 || height < 1) return;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

void Bitmap::fill(Pixel p) {
  fill_span(pixels_.data(), pixels_.size(), p);
}

}  // namespace vesk::raster
