#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/raster/coords.h"
#include "platform/raster/page.h"

namespace vesk::raster {
namespace {

// The four pixels of every 4-bit group, bit 0 leftmost: ink for a set bit, background for a
// clear one. Glyph rows are written four pixels at a time, one 16-byte copy each.
struct Quads {
  std::array<Pixel, 64> pixels;  // group n at 4 n

  Quads(Pixel ink, Pixel background) {
    static constexpr auto kInkMask = [] {
      std::array<Pixel, 64> mask{};
      for (unsigned i = 0; i < 64; ++i) mask[i] = (i / 4 >> i % 4) & 1u ? ~0u : 0u;
      return mask;
    }();
    const Pixel differ = ink ^ background;
    for (unsigned i = 0; i < 64; ++i) pixels[i] = background ^ (differ & kInkMask[i]);
  }
  // Columns c..c+3 of a glyph row; bits past the row are clear.
  const Pixel* columns(std::uint32_t row, int c) const { return &pixels[4 * ((row >> c) & 15u)]; }
};

// Writes glyph columns first..first+count-1 of each row, 4 <= count <= 16, with kMoves 16-byte
// moves a row: groups of four from the left, the last one ending at the last column (it overlaps
// the one before rather than passing the cell's edge). One instance per move count keeps the
// loop free of per-row tests.
template <int kMoves>
void put_rows(Pixel* out, std::ptrdiff_t stride, const std::uint16_t* rows,
              const std::uint16_t* end, int first, int count, const Quads& quads) {
  const int last = count - 4;
  for (; rows != end; out += stride, ++rows) {
    const std::uint32_t row = std::uint32_t{*rows} >> first;
    for (int k = 0; k + 1 < kMoves; ++k) std::memcpy(out + 4 * k, quads.columns(row, 4 * k), 16);
    std::memcpy(out + last, quads.columns(row, last), 16);
  }
}

// One character cell (advance x Font::height, top-left at `cell`) cut to `clip`: ink where the
// glyph has bits, background elsewhere, including any columns past the 16 a glyph row holds.
void draw_cell(Bitmap& bitmap, const Rect64& clip, Point64 cell, const Glyph& glyph,
               const Quads& quads) {
  const std::int64_t left = std::max(cell.x, clip.left);
  const std::int64_t right = std::min(cell.x + glyph.advance, clip.right);
  const std::int64_t top = std::max(cell.y, clip.top);
  const std::int64_t bottom = std::min(cell.y + Font::height, clip.bottom);
  const int first = static_cast<int>(left - cell.x);  // the visible glyph columns
  const int count = static_cast<int>(right - left);
  const std::ptrdiff_t stride = bitmap.width();
  Pixel* out = bitmap.scanline(static_cast<int>(top)) + left;
  const std::uint16_t* rows = glyph.rows.data() + (top - cell.y);
  const std::uint16_t* const end = rows + (bottom - top);

  if (glyph.advance <= 16 && count >= 4) {
    switch ((count + 3) / 4) {
      case 1:
        return put_rows<1>(out, stride, rows, end, first, count, quads);
      case 2:
        return put_rows<2>(out, stride, rows, end, first, count, quads);
      case 3:
        return put_rows<3>(out, stride, rows, end, first, count, quads);
      default:
        return put_rows<4>(out, stride, rows, end, first, count, quads);
    }
  }
  for (; rows != end; out += stride, ++rows) {  // narrow, or wider than a glyph row
    for (int c = first; c < first + count; ++c) {
      out[c - first] = c < 16 ? quads.columns(*rows, c)[0] : quads.pixels[0];
    }
  }
}

}  // namespace

void Page::text_out(Point logical, std::string_view text) {
  const Rect clip = drawable();
  if (font_.glyphs == nullptr || text.empty() || clip.empty()) return;
  std::int64_t width = 0;
  for (const char c : text) width += font_.glyph(static_cast<unsigned char>(c)).advance;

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
  if (visible.empty()) return;

  const Quads quads(pixel_from_colorref(text_color_), pixel_from_colorref(background_color_));
  for (const char c : text) {
    if (at.x >= visible.right) break;
    const Glyph& glyph = font_.glyph(static_cast<unsigned char>(c));
    if (at.x + glyph.advance > visible.left) draw_cell(bitmap_, visible, at, glyph, quads);
    at.x += glyph.advance;
  }
}

}  // namespace vesk::raster
