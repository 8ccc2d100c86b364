#pragma once

#include <cstdint>
#include <vector>

namespace vesk::text {

// A glyph's own colours, premultiplied 0xAARRGGBB, `width` x `rows`, rows top to bottom, placed
// `left` columns right of the pen and `top` rows above the baseline.
struct ColorBitmap {
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  std::vector<std::uint32_t> pixels;
};

// A bitmap of premultiplied blue, green, red and alpha bytes (FreeType's colour glyphs, rows
// `pitch` bytes apart, placed at `left`, `top`) resized by `scale`: each pixel is the average of
// the source area under it, so that a large strike shrinks without losing thin lines.
ColorBitmap scale_color_bitmap(const std::uint8_t* bgra, int pitch, int width, int rows, int left,
                               int top, double scale);

}  // namespace vesk::text
