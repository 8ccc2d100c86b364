#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/raster/text_encoding.h"

namespace vesk::raster {

// A glyph's coverage, 0 (background) to 255 (full ink) a pixel, placed in a string's box.
struct TextGlyph {
  std::int64_t left = 0;  // box column and row of its first pixel
  std::int64_t top = 0;
  int width = 0;
  int rows = 0;
  const std::uint8_t* coverage = nullptr;  // rows top to bottom, `width` bytes each
};

// A glyph with colours of its own (an emoji), placed in a string's box: premultiplied
// 0xAARRGGBB pixels blended over the coverage's colours by their alpha, the text colour aside.
struct ColorGlyph {
  std::int64_t left = 0;  // box column and row of its first pixel
  std::int64_t top = 0;
  int width = 0;
  int rows = 0;
  const std::uint32_t* pixels = nullptr;  // rows top to bottom, `width` pixels each
};

// Some columns of a string's box as coverage: either the coverage of every pixel of them, or
// (coverage null) the glyphs, which do not overlap, on a box of background; then the glyphs in
// colour near those columns, over it.
struct TextMask {
  std::int64_t left = 0;  // the box column of the first byte of each row
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;  // bytes from one row to the next
  const std::uint8_t* coverage = nullptr;
  const TextGlyph* glyphs = nullptr;
  std::size_t glyph_count = 0;
  const ColorGlyph* color_glyphs = nullptr;
  std::size_t color_glyph_count = 0;
};

// A font that another layer lays out (shaping, outlines, fallback fonts): the page only asks it
// for the size of a string's box and for the coverage of the part it draws, and blends that.
// Not thread-safe: it keeps caches; the pages that hold it are used under one lock.
class Typeface {
 public:
  virtual ~Typeface() = default;

  // The height of the box of every string, and the rows from its top to the baseline.
  virtual int line_height() const = 0;
  virtual int ascent() const = 0;
  // The width of the string's box: its advance, 64-bit as a long string can pass INT_MAX.
  virtual std::int64_t width(std::string_view text, TextEncoding encoding) = 0;
  // The coverage of box columns [from, to), 0 <= from < to <= width(text), of the whole line
  // height (or the glyphs that make it), and its glyphs in colour; valid until the next call on
  // this typeface. Ink outside the box is not there, except in the colour glyphs, which the page
  // cuts to it.
  virtual TextMask mask(std::string_view text, TextEncoding encoding, std::int64_t from,
                        std::int64_t to) = 0;
};

}  // namespace vesk::raster
