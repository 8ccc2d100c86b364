/*
 * Lays pictures with straight alpha over a page's bitmap. The logical corner becomes a 64-bit
 * window position through the page's origin, and the block is cut to the drawable area before a
 * pixel is touched. A caller can ask for the visible part first and then pass that part's pixels
 * alone; a whole block is drawn as a part starting at 0, 0.
 */
#include "platform/raster/blend_block.h"

#include <cstddef>

#include "platform/raster/coords.h"
#include "platform/raster/span_painter.h"

namespace vesk::raster {
namespace {

// (s * a + d * (255 - a)) / 255 rounded to nearest, for 0 <= s, d, a <= 255.
constexpr std::uint32_t mix(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
  return (s * a + d * (255 - a) + 127) / 255;
}

}  // namespace

Rect64 visible_part(const Page& page, Point top_left, std::int64_t width, std::int64_t height) {
  const Point64 at = offset(top_left, page.origin());
  const Rect64 target =
      Rect64{at.x, at.y, at.x + width, at.y + height}.intersected(widen(drawable_area(page)));
  // An empty cut can have right below left, so it is returned as all zeros instead.
  if (target.empty()) return {};
  return {target.left - at.x, target.top - at.y, target.right - at.x, target.bottom - at.y};
}

void blend_block(Page& page, Point top_left, std::int64_t width, std::int64_t height,
                 const std::uint8_t* rgba) {
  blend_part(page, top_left, {0, 0, width, height}, rgba);
}

void blend_part(Page& page, Point top_left, const Rect64& part, const std::uint8_t* rgba) {
  const Point64 at = offset(top_left, page.origin());
  const std::int64_t width = part.right - part.left;
  const Rect64 target =
      Rect64{at.x + part.left, at.y + part.top, at.x + part.right, at.y + part.bottom}.intersected(
          widen(drawable_area(page)));
  if (target.empty() || width <= 0) return;
  Bitmap& bitmap = page.bitmap();
  for (std::int64_t y = target.top; y < target.bottom; ++y) {
    // Skips the rows and columns cut away: with part.left 0, at.x -3 and target.left 0, each row
    // starts 3 pixels, 12 bytes, in.
    const std::uint8_t* src =
        rgba + ((y - at.y - part.top) * width + (target.left - at.x - part.left)) * 4;
    Pixel* dst = bitmap.scanline(static_cast<int>(y)) + target.left;
    const auto count = static_cast<std::size_t>(target.right - target.left);
    for (std::size_t i = 0; i < count; ++i, src += 4) {
      const std::uint32_t a = src[3];
      const Pixel s = std::uint32_t{src[0]} << 16 | std::uint32_t{src[1]} << 8 | src[2];
      if (a == 255) {
        dst[i] = s;
      } else if (a != 0) {
        const Pixel d = dst[i];
        dst[i] = mix(src[0], d >> 16 & 0xFF, a) << 16 | mix(src[1], d >> 8 & 0xFF, a) << 8 |
                 mix(src[2], d & 0xFF, a);
      }
    }
  }
}

}  // namespace vesk::raster
