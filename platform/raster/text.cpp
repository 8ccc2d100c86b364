#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/raster/coords.h"
#include "platform/raster/fill.h"
#include "platform/raster/font.h"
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

// Pixels of the built-in font drawn as squares of `scale` pixels: the cells of `text` from box
// column `at.x`, cut to `visible`; without a background only the ink is written. No fast path:
// large text is rare and its pixels are few.
void draw_scaled(Bitmap& bitmap, const Font& font, std::string_view text, Point64 at,
                 const Rect64& visible, Pixel ink, std::optional<Pixel> background) {
  const std::int64_t scale = font.scale;
  for (const char c : text) {
    if (at.x >= visible.right) break;
    const Glyph& glyph = font.glyph(static_cast<unsigned char>(c));
    const std::int64_t right = at.x + glyph.advance * scale;
    if (right > visible.left) {
      const std::int64_t left = std::max(at.x, visible.left);
      const std::int64_t end = std::min(right, visible.right);
      for (std::int64_t y = visible.top; y < visible.bottom; ++y) {
        const std::uint16_t row = glyph.rows[static_cast<std::size_t>((y - at.y) / scale)];
        Pixel* out = bitmap.scanline(static_cast<int>(y));
        for (std::int64_t x = left; x < end; ++x) {
          if ((row >> ((x - at.x) / scale)) & 1u)
            out[x] = ink;
          else if (background)
            out[x] = *background;
        }
      }
    }
    at.x = right;
  }
}

// Glyphs with colours of their own over the text drawn so far, cut to `visible`: each pixel
// keeps what the glyph's alpha leaves of it and takes the glyph's premultiplied colour.
void blend_color_glyphs(Bitmap& bitmap, const TextMask& mask, Point64 at, const Rect64& visible) {
  for (std::size_t g = 0; g < mask.color_glyph_count; ++g) {
    const ColorGlyph& glyph = mask.color_glyphs[g];
    const Rect64 area = Rect64{at.x + glyph.left, at.y + glyph.top, at.x + glyph.left + glyph.width,
                               at.y + glyph.top + glyph.rows}
                            .intersected(visible);
    if (area.empty()) continue;
    for (std::int64_t y = area.top; y < area.bottom; ++y) {
      const std::uint32_t* in =
          glyph.pixels + (y - at.y - glyph.top) * glyph.width + (area.left - at.x - glyph.left);
      Pixel* out = bitmap.scanline(static_cast<int>(y)) + area.left;
      for (std::int64_t x = 0; x < area.right - area.left; ++x) {
        const std::uint32_t source = in[x];
        const std::uint32_t alpha = source >> 24;
        if (alpha == 0) continue;
        const std::uint32_t keep = 255 - alpha;
        Pixel blended = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
          const std::uint32_t channel =
              ((source >> shift) & 0xFF) + (((out[x] >> shift) & 0xFF) * keep + 127) / 255;
          blended |= std::min<std::uint32_t>(channel, 255) << shift;
        }
        out[x] = blended;
      }
    }
  }
}

// (ink * a + d * (255 - a)) / 255 per channel, rounded to nearest: coverage a of the ink over
// the page's pixel d.
Pixel blend_ink(Pixel ink, Pixel d, std::uint32_t a) {
  Pixel out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::uint32_t s = ink >> shift & 0xFF;
    const std::uint32_t under = d >> shift & 0xFF;
    out |= ((s * a + under * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

// Coverage `in` (count values) laid over `out` in the ink colour: 0 keeps the page, 255 is ink.
void blend_coverage(Pixel* out, const std::uint8_t* in, std::size_t count, Pixel ink) {
  std::size_t x = 0;
  // Most of a text's box is no ink: four pixels at a time are passed over.
  for (; x + 4 <= count; x += 4) {
    std::uint32_t quad;
    std::memcpy(&quad, in + x, 4);
    if (quad == 0) continue;
    for (std::size_t i = x; i < x + 4; ++i) {
      if (in[i] == 255)
        out[i] = ink;
      else if (in[i] != 0)
        out[i] = blend_ink(ink, out[i], in[i]);
    }
  }
  for (; x < count; ++x) {
    if (in[x] == 255)
      out[x] = ink;
    else if (in[x] != 0)
      out[x] = blend_ink(ink, out[x], in[x]);
  }
}

}  // namespace

void Page::builtin_letters_out(std::string_view text, Point64 at, const Rect64& visible) {
  const Pixel ink = pixel_from_colorref(text_color_);
  for (const char c : text) {
    if (at.x >= visible.right) break;
    const Glyph& glyph = font_.glyph(static_cast<unsigned char>(c));
    const std::int64_t left = std::max(at.x, visible.left);
    const std::int64_t right = std::min(at.x + glyph.advance, visible.right);
    for (std::int64_t y = visible.top; left < right && y < visible.bottom; ++y) {
      // The row's ink bits within the visible columns.
      std::uint32_t bits = glyph.rows[static_cast<std::size_t>(y - at.y)];
      bits &= ((1u << (right - at.x)) - 1) & ~((1u << (left - at.x)) - 1);
      Pixel* out = bitmap_.scanline(static_cast<int>(y)) + at.x;
      for (; bits != 0; bits &= bits - 1) out[std::countr_zero(bits)] = ink;
    }
    at.x += glyph.advance;
  }
}

Point64 Page::place_box(Point logical, std::int64_t width, int height, int ascent) const {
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
      at.y -= ascent;
      break;
    case kAlignBottom:
      at.y -= height;
      break;
    default:
      break;
  }
  return at;
}

std::int64_t Page::text_width(std::string_view text, TextEncoding encoding) {
  if (font_.typeface) return font_.typeface->width(text, encoding);
  if (font_.glyphs == nullptr) return 0;
  return font_.text_width(builtin_bytes(text, encoding)) * font_.scale;
}

std::string_view Page::builtin_bytes(std::string_view text, TextEncoding encoding) {
  if (encoding == TextEncoding::windows_1252) return text;
  converted_.clear();
  for_each_char(text, encoding, [this](char32_t c) {
    converted_ += static_cast<char>(windows_1252_byte(c).value_or(Font::missing));
  });
  return converted_;
}

Rect Page::text_out(Point logical, std::string_view text, TextEncoding encoding) {
  const Rect clip = drawable();
  if (text.empty() || clip.empty()) return {};
  if (font_.typeface) return typeface_text_out(logical, text, encoding, clip);
  if (font_.glyphs == nullptr) return {};
  text = builtin_bytes(text, encoding);
  const std::int64_t width = font_.text_width(text) * font_.scale;
  Point64 at = place_box(logical, width, font_.line_height(), font_.line_ascent());
  // The visible part of the box: the string's cells are filled with the background colour.
  const Rect64 visible =
      Rect64{at.x, at.y, at.x + width, at.y + font_.line_height()}.intersected(widen(clip));
  if (visible.empty()) return {};

  const Pixel ink = pixel_from_colorref(text_color_);
  const Pixel background = pixel_from_colorref(background_color_);
  if (font_.scale != 1) {
    draw_scaled(bitmap_, font_, text, at, visible, ink,
                text_boxed_ ? std::optional<Pixel>(background) : std::nullopt);
    return narrow(visible);
  }
  if (!text_boxed_) {
    builtin_letters_out(text, at, visible);
    return narrow(visible);
  }
  glyph_cache_.use(font_, ink, background);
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

Rect Page::typeface_text_out(Point logical, std::string_view text, TextEncoding encoding,
                             const Rect& clip) {
  Typeface& typeface = *font_.typeface;
  const std::int64_t width = typeface.width(text, encoding);
  const int height = typeface.line_height();
  const Point64 at = place_box(logical, width, height, typeface.ascent());
  const Rect64 visible = Rect64{at.x, at.y, at.x + width, at.y + height}.intersected(widen(clip));
  if (visible.empty()) return {};

  // The whole visible box is written: coverage 0 is the background, so the box is opaque.
  const TextMask mask = typeface.mask(text, encoding, visible.left - at.x, visible.right - at.x);
  if (!text_boxed_) {
    typeface_letters_out(mask, at, visible);
    return narrow(visible);
  }
  const auto& pixels = coverage_colors_.use(pixel_from_colorref(text_color_),
                                            pixel_from_colorref(background_color_));
  if (mask.coverage == nullptr) {
    // Glyphs apart from one another: the box in the background colour, each glyph over it.
    fill_solid(bitmap_, narrow(visible), pixels[0]);
    for (std::size_t g = 0; g < mask.glyph_count; ++g) {
      const TextGlyph& glyph = mask.glyphs[g];
      const Rect64 area = Rect64{at.x + glyph.left, at.y + glyph.top,
                                 at.x + glyph.left + glyph.width, at.y + glyph.top + glyph.rows}
                              .intersected(visible);
      if (area.empty()) continue;
      for (std::int64_t y = area.top; y < area.bottom; ++y) {
        const std::uint8_t* in =
            glyph.coverage + (y - at.y - glyph.top) * glyph.width + (area.left - at.x - glyph.left);
        Pixel* out = bitmap_.scanline(static_cast<int>(y)) + area.left;
        for (std::int64_t x = 0; x < area.right - area.left; ++x) out[x] = pixels[in[x]];
      }
    }
    blend_color_glyphs(bitmap_, mask, at, visible);
    return narrow(visible);
  }
  assert(mask.left <= visible.left - at.x && mask.left + mask.width >= visible.right - at.x);
  assert(mask.height == height);
  const auto count = static_cast<std::size_t>(visible.right - visible.left);
  for (std::int64_t y = visible.top; y < visible.bottom; ++y) {
    const std::uint8_t* in =
        mask.coverage + (y - at.y) * mask.stride + (visible.left - at.x - mask.left);
    Pixel* out = bitmap_.scanline(static_cast<int>(y)) + visible.left;
    std::size_t x = 0;
    // Most of a text's box is background: four pixels at a time where a glyph has no ink.
    const Pixel background = pixels[0];
    for (; x + 4 <= count; x += 4) {
      std::uint32_t quad;
      std::memcpy(&quad, in + x, 4);
      if (quad == 0) {
        out[x] = out[x + 1] = out[x + 2] = out[x + 3] = background;
      } else {
        out[x] = pixels[in[x]];
        out[x + 1] = pixels[in[x + 1]];
        out[x + 2] = pixels[in[x + 2]];
        out[x + 3] = pixels[in[x + 3]];
      }
    }
    for (; x < count; ++x) out[x] = pixels[in[x]];
  }
  blend_color_glyphs(bitmap_, mask, at, visible);
  return narrow(visible);
}

void Page::typeface_letters_out(const TextMask& mask, Point64 at, const Rect64& visible) {
  const Pixel ink = pixel_from_colorref(text_color_);
  if (mask.coverage == nullptr) {
    for (std::size_t g = 0; g < mask.glyph_count; ++g) {
      const TextGlyph& glyph = mask.glyphs[g];
      const Rect64 area = Rect64{at.x + glyph.left, at.y + glyph.top,
                                 at.x + glyph.left + glyph.width, at.y + glyph.top + glyph.rows}
                              .intersected(visible);
      if (area.empty()) continue;
      for (std::int64_t y = area.top; y < area.bottom; ++y) {
        const std::uint8_t* in =
            glyph.coverage + (y - at.y - glyph.top) * glyph.width + (area.left - at.x - glyph.left);
        blend_coverage(bitmap_.scanline(static_cast<int>(y)) + area.left, in,
                       static_cast<std::size_t>(area.right - area.left), ink);
      }
    }
  } else {
    const auto count = static_cast<std::size_t>(visible.right - visible.left);
    for (std::int64_t y = visible.top; y < visible.bottom; ++y) {
      const std::uint8_t* in =
          mask.coverage + (y - at.y) * mask.stride + (visible.left - at.x - mask.left);
      blend_coverage(bitmap_.scanline(static_cast<int>(y)) + visible.left, in, count, ink);
    }
  }
  blend_color_glyphs(bitmap_, mask, at, visible);
}

}  // namespace vesk::raster
