#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/raster/color.h"
#include "platform/raster/font.h"

namespace vesk::raster {

// Glyphs of one font already turned into pixels of one text colour on one background colour,
// 16 x 16 pixels each, made on first use: drawing text then copies pixels instead of expanding
// glyph bits for every string. A change of font or colours starts over. The contents are derived
// data, so a copy starts empty.
class GlyphCache {
 public:
  GlyphCache();
  GlyphCache(const GlyphCache&);
  GlyphCache(GlyphCache&&) noexcept;
  GlyphCache& operator=(const GlyphCache&);
  GlyphCache& operator=(GlyphCache&&) noexcept;
  ~GlyphCache();

  // Selects the font (which must have a glyph table) and colours for glyph().
  void use(const Font& font, Pixel ink, Pixel background);

  // Glyph c: row r at [16 r, 16 r + 16), columns 0 to 15 in ink where the glyph has bits and in
  // background elsewhere. Valid until the next use() of other colours or font.
  const Pixel* glyph(unsigned char c) {
    State& s = *state_;
    return s.made_in[c] == s.generation ? s.pixels[c]->data() : make(c);
  }

 private:
  using GlyphPixels = std::array<Pixel, 16 * Font::height>;
  struct State {
    const std::array<Glyph, 256>* glyphs = nullptr;
    Pixel ink = 0;
    Pixel background = 0;
    std::array<Pixel, 64> quads{};  // the pixels of each 4-bit group, bit 0 leftmost
    std::uint32_t generation = 0;   // glyphs made for other fonts or colours hold older numbers
    std::array<std::uint32_t, 256> made_in{};
    std::array<std::unique_ptr<GlyphPixels>, 256> pixels;
  };

  const Pixel* make(unsigned char c);

  std::unique_ptr<State> state_;
};

}  // namespace vesk::raster
