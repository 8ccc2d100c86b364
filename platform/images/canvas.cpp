#include "platform/images/canvas.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace vesk::images {
namespace {

// RGBA bytes as one block pixel 0xTTBBGGRR, TT = 255 - alpha.
[[maybe_unused]] std::uint32_t block_pixel(const std::uint8_t* rgba) {
  return std::uint32_t{rgba[0]} | std::uint32_t{rgba[1]} << 8 | std::uint32_t{rgba[2]} << 16 |
         std::uint32_t{static_cast<std::uint8_t>(255 - rgba[3])} << 24;
}

// Memory for a whole picture, which free() releases. A big one is aligned to huge pages and
// asks for them: writing 48 MB of fresh memory in 4 KiB pages costs its twelve thousand page
// faults about as much time as decoding the picture.
void* allocate_large(std::size_t bytes) {
  constexpr std::size_t kHuge = std::size_t{2} << 20;
  if (bytes < 2 * kHuge) return std::malloc(bytes == 0 ? 1 : bytes);
  void* memory = std::aligned_alloc(kHuge, (bytes + kHuge - 1) / kHuge * kHuge);
#ifdef MADV_HUGEPAGE
  // Only advice: where huge pages are off or none is free, ordinary pages serve.
  if (memory != nullptr) madvise(memory, bytes / kHuge * kHuge, MADV_HUGEPAGE);
#endif
  return memory;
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
                                                 : allocate_large(bytes)));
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

void Canvas::row_written(int y) {
  std::uint8_t* row = kept_row(y);
  if (row != nullptr && layout_.layout == Layout::block)
    store(row, row, static_cast<std::size_t>(part_.width()), 4);
}

void Canvas::store(std::uint8_t* to, const std::uint8_t* in, std::size_t count,
                   int channels) const {
  const bool block = layout_.layout == Layout::block;
  if (channels == 3) {
    // Opaque: transparency 0 in a block, alpha 255 in RGBA.
    for (std::size_t i = 0; i < count; ++i, in += 3, to += 4) {
      if (block) {
        const std::uint32_t v =
            std::uint32_t{in[0]} | std::uint32_t{in[1]} << 8 | std::uint32_t{in[2]} << 16;
        std::memcpy(to, &v, 4);
      } else {
        to[0] = in[0], to[1] = in[1], to[2] = in[2], to[3] = 255;
      }
    }
    return;
  }
  if (!block) {
    if (to != in) std::memcpy(to, in, count * 4);
    return;
  }
  if constexpr (std::endian::native == std::endian::little) {
    // The same bytes, the alpha turned into transparency: one pass the compiler vectorises.
    for (std::size_t i = 0; i < count; ++i) {
      std::uint32_t v;
      std::memcpy(&v, in + i * 4, 4);
      v ^= 0xFF000000u;
      std::memcpy(to + i * 4, &v, 4);
    }
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t v = block_pixel(in + i * 4);
      std::memcpy(to + i * 4, &v, 4);
    }
  }
}

void Canvas::put_pixels(int y, int x, int step, int count, const std::uint8_t* in, int channels) {
  std::uint8_t* row = kept_row(y);
  if (row == nullptr || count <= 0) return;
  // The indices i of the pixels with part_.left <= x + i * step < part_.right.
  const std::int64_t first =
      std::max<std::int64_t>(0, (std::int64_t{part_.left} - x + step - 1) / step);
  const std::int64_t end =
      std::min<std::int64_t>(count, (std::int64_t{part_.right} - x + step - 1) / step);
  if (first >= end) return;
  if (step == 1) {
    store(row + (x + first - part_.left) * 4, in + first * channels,
          static_cast<std::size_t>(end - first), channels);
    return;
  }
  for (std::int64_t i = first; i < end; ++i)
    store(row + (x + i * step - part_.left) * 4, in + i * channels, 1, channels);
}

}  // namespace vesk::images
