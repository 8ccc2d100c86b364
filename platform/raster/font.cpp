/*
 * Describes the built-in system font and measures text as the sum of its glyphs' advances, 0 for
 * an empty string.
 */
#include "platform/raster/font.h"

namespace vesk::raster {

Font Font::system(int scale) {
  return Font{&kSystemFontGlyphs, kSystemFontAscent, scale, nullptr};
}

std::int64_t Font::text_width(std::string_view text) const {
  std::int64_t width = 0;
  for (char c : text) width += glyph(static_cast<unsigned char>(c)).advance;
  return width;
}

}  // namespace vesk::raster
