#include "platform/raster/fill.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>

#include "platform/raster/page.h"
#include "platform/raster/span.h"

namespace vesk::raster {

Tile hatch_tile(Hatch hatch, Pixel line, Pixel space) {
  Tile tile{};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool horizontal = y == 0;
      const bool vertical = x == 0;
      const bool rising = x + y == 7;  // '/': from bottom-left to top-right
      const bool falling = x == y;     // '\'
      bool on = false;
      switch (hatch) {
        case Hatch::horizontal:
          on = horizontal;
          break;
        case Hatch::rising:
          on = rising;
          break;
        case Hatch::falling:
          on = falling;
          break;
        case Hatch::cross:
          on = horizontal || vertical;
          break;
        case Hatch::diagonal_cross:
          on = rising || falling;
          break;
      }
      tile[y * 8 + x] = on ? line : space;
    }
  }
  return tile;
}

Tile pattern_tile(const std::array<std::uint8_t, 8>& rows, Pixel zero, Pixel one) {
  Tile tile{};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) tile[y * 8 + x] = (rows[y] >> (7 - x)) & 1 ? one : zero;
  }
  return tile;
}

void fill_tiled(Bitmap& bitmap, const Rect& area, const Tile& tile) {
  assert(bitmap.holds(area));
  if (std::all_of(tile.begin(), tile.end(), [&](Pixel p) { return p == tile[0]; })) {
    fill_solid(bitmap, area, tile[0]);
    return;
  }
  // The first eight rows in place: eight pixels from the tile in the phase of area.left, then
  // copies that double the filled part (each a multiple of eight pixels, so the phase holds).
  const auto width = static_cast<std::size_t>(area.width());
  const int bands = static_cast<int>(std::min<std::int64_t>(area.height(), 8));
  for (int b = 0; b < bands; ++b) {
    Pixel* row = bitmap.scanline(area.top + b) + area.left;
    const Pixel* tile_row = tile.data() + ((area.top + b) & 7) * 8;
    const std::size_t head = std::min<std::size_t>(width, 8);
    for (std::size_t i = 0; i < head; ++i) row[i] = tile_row[(area.left + static_cast<int>(i)) & 7];
    for (std::size_t done = head; done < width;) {
      const std::size_t n = std::min(done, width - done);
      std::memcpy(row + done, row, n * sizeof(Pixel));
      done += n;
    }
  }
  // Every later row repeats the one eight rows up. Whole-width rows are one block in memory, so
  // there too the filled part doubles, in few large copies.
  const int height = static_cast<int>(area.height());
  if (width == static_cast<std::size_t>(bitmap.width())) {
    Pixel* block = bitmap.scanline(area.top);
    for (int done = bands; done < height;) {
      const int n = std::min(done, height - done);
      std::memcpy(block + static_cast<std::size_t>(done) * width, block,
                  static_cast<std::size_t>(n) * width * sizeof(Pixel));
      done += n;
    }
    return;
  }
  for (int y = area.top + bands; y < area.bottom; ++y) {
    std::memcpy(bitmap.scanline(y) + area.left, bitmap.scanline(y - 8) + area.left,
                width * sizeof(Pixel));
  }
}

void Page::fill_tiled_area(Rect area, const Brush& brush) {
  const Pixel background = pixel_from_colorref(background_color_);
  if (brush.kind == Brush::Kind::hatch) {
    fill_tiled(bitmap_, area,
               hatch_tile(brush.hatch, pixel_from_colorref(brush.color), background));
  } else {
    fill_tiled(bitmap_, area,
               pattern_tile(brush.rows, pixel_from_colorref(text_color_), background));
  }
}

}  // namespace vesk::raster
