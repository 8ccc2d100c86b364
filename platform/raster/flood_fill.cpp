#include "platform/raster/flood_fill.h"

#include <cstdint>
#include <vector>

namespace vesk::raster {

void flood_fill_area(Bitmap& bitmap, const Rect& drawable, Point64 seed, Pixel border,
                     const SpanPainter& painter) {
  if (drawable.empty() || seed.x < drawable.left || seed.x >= drawable.right ||
      seed.y < drawable.top || seed.y >= drawable.bottom) {
    return;
  }
  const auto sx = static_cast<int>(seed.x);
  const auto sy = static_cast<int>(seed.y);
  if (bitmap.at(sx, sy) == border) return;

  const int width = static_cast<int>(drawable.width());
  const int height = static_cast<int>(drawable.height());
  // One byte a pixel of the drawable area: 1 once the pixel is known to be in the area.
  std::vector<std::uint8_t> taken(static_cast<std::size_t>(width) * height, 0);
  const auto mark = [&](int x, int y) -> std::uint8_t& {
    return taken[static_cast<std::size_t>(y - drawable.top) * width + (x - drawable.left)];
  };
  const auto open = [&](int x, int y) { return !mark(x, y) && bitmap.at(x, y) != border; };

  struct Run {
    int x0, x1, y;
  };
  std::vector<Run> runs;  // every run of the area, painted at the end
  std::vector<Point> seeds{{sx, sy}};
  while (!seeds.empty()) {
    const Point p = seeds.back();
    seeds.pop_back();
    if (!open(p.x, p.y)) continue;
    int x0 = p.x;
    int x1 = p.x;
    while (x0 > drawable.left && open(x0 - 1, p.y)) --x0;
    while (x1 < drawable.right - 1 && open(x1 + 1, p.y)) ++x1;
    for (int x = x0; x <= x1; ++x) mark(x, p.y) = 1;
    runs.push_back({x0, x1, p.y});
    // One seed per open stretch of the rows above and below.
    for (int ny : {p.y - 1, p.y + 1}) {
      if (ny < drawable.top || ny >= drawable.bottom) continue;
      bool in_stretch = false;
      for (int x = x0; x <= x1; ++x) {
        const bool o = open(x, ny);
        if (o && !in_stretch) seeds.push_back({x, ny});
        in_stretch = o;
      }
    }
  }
  for (const Run& r : runs) painter.paint(bitmap, r.y, r.x0, r.x1);
}

}  // namespace vesk::raster
