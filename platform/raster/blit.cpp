#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/raster/bitmap.h"
#include "platform/raster/coords.h"

namespace vesk::raster {

void copy_block(Bitmap& dst, Point dst_at, const Bitmap& src, Rect src_rect) {
  copy_block(dst, dst_at, src, src_rect, dst.bounds());
}

void copy_block(Bitmap& dst, Point dst_at, const Bitmap& src, Rect src_rect, Rect dst_clip) {
  // Cut the source to its bitmap, then the destination (where that source lands) to its bitmap
  // and clip, then the source again by what the destination lost. All in 64 bits: dst_at plus a
  // width can leave the int range.
  Rect64 from = widen(src_rect).intersected(widen(src.bounds()));
  if (from.empty()) return;
  const std::int64_t dx = std::int64_t{dst_at.x} - src_rect.left;  // source -> destination
  const std::int64_t dy = std::int64_t{dst_at.y} - src_rect.top;
  const Rect64 to =
      Rect64{from.left + dx, from.top + dy, from.right + dx, from.bottom + dy}.intersected(
          widen(dst.bounds().intersected(dst_clip)));
  if (to.empty()) return;
  from = {to.left - dx, to.top - dy, to.right - dx, to.bottom - dy};

  const auto bytes = static_cast<std::size_t>(to.right - to.left) * sizeof(Pixel);
  const int rows = static_cast<int>(to.bottom - to.top);
  const std::ptrdiff_t dst_stride = dst.width();
  const std::ptrdiff_t src_stride = src.width();
  Pixel* out = dst.scanline(static_cast<int>(to.top)) + to.left;
  const Pixel* in = src.scanline(static_cast<int>(from.top)) + from.left;
  if (&dst != &src) {
    for (int r = 0; r < rows; ++r) std::memcpy(out + r * dst_stride, in + r * src_stride, bytes);
  } else if (to.top > from.top) {
    // Moving down within one bitmap: bottom row first, so no row is read after it was
    // overwritten; memmove handles overlap inside a row.
    for (int r = rows - 1; r >= 0; --r)
      std::memmove(out + r * dst_stride, in + r * src_stride, bytes);
  } else {
    for (int r = 0; r < rows; ++r) std::memmove(out + r * dst_stride, in + r * src_stride, bytes);
  }
}

namespace {

// Source index of each destination index in [first, first + count) of a span of `dst_size`
// that shows `src_size` source pixels: floor((i + 1/2) src_size / dst_size), the source pixel
// under the destination pixel's centre.
std::vector<int> sample_map(std::int64_t first, std::int64_t count, std::int64_t dst_size,
                            std::int64_t src_size) {
  std::vector<int> map(static_cast<std::size_t>(count));
  const std::int64_t den = 2 * dst_size;
  const Int128 num = (Int128{2} * first + 1) * src_size;
  auto q = static_cast<std::int64_t>(num / den);
  auto r = static_cast<std::int64_t>(num % den);
  const std::int64_t q_step = 2 * src_size / den;
  const std::int64_t r_step = 2 * src_size % den;
  for (auto& m : map) {
    m = static_cast<int>(q);
    q += q_step;
    r += r_step;
    if (r >= den) {
      r -= den;
      ++q;
    }
  }
  return map;
}

}  // namespace

void stretch_block(Bitmap& dst, Rect dst_rect, const Bitmap& src) {
  if (src.empty() || dst_rect.empty()) return;
  if (&dst == &src) {  // scaling a bitmap into itself reads from a copy
    const Bitmap copy = src;
    stretch_block(dst, dst_rect, copy);
    return;
  }
  const Rect64 to = widen(dst_rect).intersected(widen(dst.bounds()));
  if (to.empty()) return;
  const std::vector<int> cols =
      sample_map(to.left - dst_rect.left, to.right - to.left, dst_rect.width(), src.width());
  const std::vector<int> rows =
      sample_map(to.top - dst_rect.top, to.bottom - to.top, dst_rect.height(), src.height());
  const auto width = static_cast<std::size_t>(to.right - to.left);
  for (std::size_t j = 0; j < rows.size(); ++j) {
    Pixel* out = dst.scanline(static_cast<int>(to.top + static_cast<std::int64_t>(j))) + to.left;
    if (j > 0 && rows[j] == rows[j - 1]) {
      std::memcpy(out, out - dst.width(), width * sizeof(Pixel));  // enlarged: repeat the row
      continue;
    }
    const Pixel* in = src.scanline(rows[j]);
    for (std::size_t i = 0; i < width; ++i) out[i] = in[cols[i]];
  }
}

}  // namespace vesk::raster
