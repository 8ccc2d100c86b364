#include "platform/images/canvas.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace vesk::images {
namespace {

// RGBA bytes as one block pixel 0xTTBBGGRR, TT = 255 - alpha.
std::uint32_t block_pixel(const std::uint8_t* rgba) {
  return std::uint32_t{rgba[0]} | std::uint32_t{rgba[1]} << 8 | std::uint32_t{rgba[2]} << 16 |
         std::uint32_t{static_cast<std::uint8_t>(255 - rgba[3])} << 24;
}

}  // namespace

Canvas::Canvas(ImageSize size, PixelBox part, KeptLayout layout, bool every_pixel_put)
    : size_(size), part_(part), layout_(layout) {
  const std::size_t count = static_cast<std::size_t>(part.width()) * part.height();
  const std::size_t bytes = layout.reserve + count * 4;
  // Zeroed memory is transparent in RGBA and costs nothing more from calloc; the block layout's
  // transparent pixel is not zero, so it is written unless every pixel will be.
  const bool zeroed = layout.layout == Layout::rgba;
  bytes_.reset(static_cast<std::uint8_t*>(zeroed ? std::calloc(bytes == 0 ? 1 : bytes, 1)
                                                 : std::malloc(bytes == 0 ? 1 : bytes)));
  if (!bytes_) throw std::bad_alloc();
  pixels_ = bytes_.get() + layout.reserve;
  if (layout.layout == Layout::block && !every_pixel_put) {
    constexpr std::uint32_t kTransparent = 0xFF000000u;
    for (std::size_t i = 0; i < count; ++i) std::memcpy(pixels_ + i * 4, &kTransparent, 4);
  }
}

std::uint8_t* Canvas::kept_row(int y) {
  if (!keeps_row(y) || part_.empty()) return nullptr;
  return pixels_ + static_cast<std::size_t>(y - part_.top) * part_.width() * 4;
}

void Canvas::store(std::uint8_t* to, const std::uint8_t* rgba, std::size_t count) const {
  if (layout_.layout == Layout::rgba) {
    std::memcpy(to, rgba, count * 4);
    return;
  }
  if constexpr (std::endian::native == std::endian::little) {
    // The same bytes, the alpha turned into transparency: one pass the compiler vectorises.
    for (std::size_t i = 0; i < count; ++i) {
      std::uint32_t v;
      std::memcpy(&v, rgba + i * 4, 4);
      v ^= 0xFF000000u;
      std::memcpy(to + i * 4, &v, 4);
    }
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t v = block_pixel(rgba + i * 4);
      std::memcpy(to + i * 4, &v, 4);
    }
  }
}

void Canvas::put(int y, int x, int step, int count, const std::uint8_t* rgba) {
  std::uint8_t* row = kept_row(y);
  if (row == nullptr || count <= 0) return;
  // The indices i of the pixels with part_.left <= x + i * step < part_.right.
  const std::int64_t first =
      std::max<std::int64_t>(0, (std::int64_t{part_.left} - x + step - 1) / step);
  const std::int64_t end =
      std::min<std::int64_t>(count, (std::int64_t{part_.right} - x + step - 1) / step);
  if (first >= end) return;
  if (step == 1) {
    store(row + (x + first - part_.left) * 4, rgba + first * 4,
          static_cast<std::size_t>(end - first));
    return;
  }
  for (std::int64_t i = first; i < end; ++i)
    store(row + (x + i * step - part_.left) * 4, rgba + i * 4, 1);
}

}  // namespace vesk::images
