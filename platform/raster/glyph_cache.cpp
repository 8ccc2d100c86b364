/*
 * Keeps glyphs expanded to pixels for one font and colour pair. Selecting another combination
 * raises a generation number, which makes older glyphs stale without freeing their buffers; each
 * is rebuilt in place when next requested.
 */
#include "platform/raster/glyph_cache.h"

#include <cassert>
#include <cstring>

namespace vesk::raster {

GlyphCache::GlyphCache() = default;
// The copy has no state, so use() must run on it before glyph().
GlyphCache::GlyphCache(const GlyphCache&) {}
GlyphCache::GlyphCache(GlyphCache&&) noexcept = default;
GlyphCache& GlyphCache::operator=(const GlyphCache& other) {
  if (this != &other) state_.reset();
  return *this;
}
GlyphCache& GlyphCache::operator=(GlyphCache&&) noexcept = default;
GlyphCache::~GlyphCache() = default;

void GlyphCache::use(const Font& font, Pixel ink, Pixel background) {
  assert(font.glyphs != nullptr);
  if (!state_) state_ = std::make_unique<State>();
  State& s = *state_;
  if (s.generation != 0 && s.glyphs == font.glyphs && s.ink == ink && s.background == background) {
    return;
  }
  s.glyphs = font.glyphs;
  s.ink = ink;
  s.background = background;
  // Entry i is bit i % 4 of group i / 4: for i = 22, group 5 (0101) has bit 2 set, giving ink.
  for (unsigned i = 0; i < 64; ++i) s.quads[i] = (i / 4 >> i % 4) & 1u ? ink : background;
  // Generation 0 is reserved for glyphs never made, so the count restarts at 1.
  if (++s.generation == 0) {  // the numbers wrapped: forget every glyph
    s.made_in.fill(0);
    s.generation = 1;
  }
}

const Pixel* GlyphCache::make(unsigned char c) {
  State& s = *state_;
  if (!s.pixels[c]) s.pixels[c] = std::make_unique<GlyphPixels>();
  Pixel* out = s.pixels[c]->data();
  for (const std::uint16_t row : (*s.glyphs)[c].rows) {
    for (int g = 0; g < 4; ++g, out += 4) {
      std::memcpy(out, &s.quads[4 * ((row >> (4 * g)) & 15u)], 4 * sizeof(Pixel));
    }
  }
  s.made_in[c] = s.generation;
  return s.pixels[c]->data();
}

}  // namespace vesk::raster
