#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/text/font_files.h"

struct hb_font_t;

namespace vesk::text {

// A glyph as FreeType renders it, grey antialiased: `width` x `rows` coverage bytes placed
// `left` columns right of the pen and `top` rows above the baseline. A glyph with colours of its
// own (an emoji) has them instead of coverage.
struct GlyphImage {
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> coverage;  // rows top to bottom, `width` bytes each
  std::vector<std::uint32_t> color;    // the same, premultiplied 0xAARRGGBB
};

// One face of a font file at one size, with its own FreeType library (FreeType objects are not
// shared between threads, and windows are drawn from any thread) and its HarfBuzz font. Renders
// glyphs into a cache bounded by kGlyphCacheBytes and kGlyphCacheCount: when a new glyph would
// pass either, the cache starts over. A font of colour bitmaps only (an emoji font: fixed
// strikes, no outlines) is drawn from its strike nearest above the size, scaled to it.
class Face {
 public:
  static constexpr std::size_t kGlyphCacheBytes = 4u << 20;
  static constexpr std::size_t kGlyphCacheCount = 4096;

  // The face at the em size (26.6 pixels) whose line height, FreeType's size->metrics.height,
  // rounds to `pixel_height`. Null when the file cannot be read or no em size gives that height,
  // with why in `reason`.
  static std::unique_ptr<Face> open(const FontFile& file, int pixel_height, std::string& reason);
  // The face at a given em size (26.6 pixels): for fallback faces, at the em size of the face
  // they stand in for.
  static std::unique_ptr<Face> open_at_em(const FontFile& file, long em, std::string& reason);

  // FreeType's objects of one face, defined where they are used.
  struct Handles;

  ~Face();
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  long em() const { return em_; }
  // The line height, size->metrics.height in whole pixels, and the ascent, rounded up.
  int line_height() const { return line_height_; }
  int ascent() const { return ascent_; }
  bool has_char(char32_t c) const;
  // True when the font has glyphs in colour.
  bool has_color() const { return has_color_; }
  hb_font_t* hb_font() const { return hb_font_; }
  // The rendered glyph; valid while generation() stays the same.
  const GlyphImage& glyph(std::uint32_t id);
  // Changes whenever the cache starts over.
  std::uint64_t generation() const { return generation_; }

 private:
  Face(std::unique_ptr<Handles> handles, long em);

  std::unique_ptr<Handles> handles_;
  hb_font_t* hb_font_ = nullptr;
  long em_ = 0;
  bool has_color_ = false;
  double bitmap_scale_ = 0;  // a strike's pixels to this size's, for a font of strikes only
  int line_height_ = 0;
  int ascent_ = 0;
  std::unordered_map<std::uint32_t, GlyphImage> glyphs_;
  std::size_t glyph_bytes_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace vesk::text
