#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "platform/raster/coords.h"
#include "platform/raster/page.h"
#include "platform/raster/span.h"

namespace vesk::raster {
namespace {

// Copies `count` pixels, 4 to 16, of each of `rows` glyph rows (16 pixels apart) to bitmap
// rows `stride` apart, with kMoves 16-byte moves a row: groups of four from the left, the last
// one ending at the last pixel (it overlaps the one before rather than passing the cell's edge).
// One instance per move count keeps the loop free of per-row tests.
template <int kMoves>
void copy_rows(Pixel* out, std::ptrdiff_t stride, const Pixel* glyph, int rows, int count) {
  assert(count >= 4 && count > 4 * (kMoves - 1) && count <= 4 * kMoves);
  assert(rows >= 0 && rows <= Font::height);
  // Row r by index, so that no pointer is formed past the last row.
  const auto copy_row = [&](int r) {
    Pixel* to = out + r * stride;
    const Pixel* from = glyph + 16 * r;
    for (int k = 0; k + 1 < kMoves; ++k) std::memcpy(to + 4 * k, from + 4 * k, 16);
    std::memcpy(to + count - 4, from + count - 4, 16);
  };
  if (rows == Font::height) {  // the usual whole cell: a fixed count the compiler unrolls
    for (int r = 0; r < Font::height; ++r) copy_row(r);
  } else {
    for (int r = 0; r < rows; ++r) copy_row(r);
  }
}

// One character cell (advance x Font::height, top-left at `cell`) cut to `clip`, from the
// glyph's pixels (16 x 16); columns past the 16 of a glyph row are background. `clip` must lie
// inside the bitmap.
void draw_cell(Bitmap& bitmap, const Rect64& clip, Point64 cell, int advance, const Pixel* glyph,
               Pixel background) {
  assert(clip.left >= 0 && clip.top >= 0 && clip.right <= bitmap.width() &&
         clip.bottom <= bitmap.height());
  const std::int64_t left = std::max(cell.x, clip.left);
  const std::int64_t right = std::min(cell.x + advance, clip.right);
  const std::int64_t top = std::max(cell.y, clip.top);
  const std::int64_t bottom = std::min(cell.y + Font::height, clip.bottom);
  const int first = static_cast<int>(left - cell.x);  // the visible glyph columns
  const int count = static_cast<int>(right - left);
  const int rows = static_cast<int>(bottom - top);
  const std::ptrdiff_t stride = bitmap.width();
  Pixel* out = bitmap.scanline(static_cast<int>(top)) + left;
  const int inked = std::clamp(16 - first, 0, count);  // columns the glyph rows hold
  if (inked > 0) glyph += 16 * (top - cell.y) + first;
  switch (inked < 4 ? 0 : (inked + 3) / 4) {
    case 1:
      copy_rows<1>(out, stride, glyph, rows, inked);
      break;
    case 2:
      copy_rows<2>(out, stride, glyph, rows, inked);
      break;
    case 3:
      copy_rows<3>(out, stride, glyph, rows, inked);
      break;
    case 4:
      copy_rows<4>(out, stride, glyph, rows, inked);
      break;
    default:  // narrow
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < inked; ++c) out[r * stride + c] = glyph[16 * r + c];
      }
      break;
  }
  if (inked < count) {
    for (int r = 0; r < rows; ++r) {
      fill_span(out + r * stride + inked, static_cast<std::size_t>(count - inked), background);
    }
  }
}

}  // namespace

Rect Page::text_out(Point logical, std::string_view text) {
  const Rect clip = drawable();
  if (font_.glyphs == nullptr || text.empty() || clip.empty()) return {};
  const std::int64_t width = font_.text_width(text);

  // The alignment flags place the box around the reference point; the current position is
  // neither read nor moved, whatever else the flag word holds.
  Point64 at = offset(logical, origin_);
  switch (text_align_ & kAlignCenter) {
    case kAlignCenter:
      at.x -= width / 2;
      break;
    case kAlignRight:
      at.x -= width;
      break;
    default:
      break;
  }
  switch (text_align_ & kAlignBaseline) {
    case kAlignBaseline:
      at.y -= font_.ascent;
      break;
    case kAlignBottom:
      at.y -= Font::height;
      break;
    default:
      break;
  }
  // The visible part of the box: the string's cells are filled with the background colour.
  const Rect64 visible =
      Rect64{at.x, at.y, at.x + width, at.y + Font::height}.intersected(widen(clip));
  if (visible.empty()) return {};

  const Pixel background = pixel_from_colorref(background_color_);
  glyph_cache_.use(font_, pixel_from_colorref(text_color_), background);
  for (const char c : text) {
    if (at.x >= visible.right) break;
    const auto code = static_cast<unsigned char>(c);
    const int advance = font_.glyph(code).advance;
    if (at.x + advance > visible.left) {
      draw_cell(bitmap_, visible, at, advance, glyph_cache_.glyph(code), background);
    }
    at.x += advance;
  }
  return narrow(visible);
}

}  // namespace vesk::raster
