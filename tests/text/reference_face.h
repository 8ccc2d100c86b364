#pragma once

// A face opened by FreeType on its own and shaped by HarfBuzz directly, the reference the
// machine-font tests draw against: each glyph's coverage at HarfBuzz's place, rounded to whole
// pixels.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster/page.h"
#include "platform/text/font_files.h"

namespace vesk::text::reference {

class ReferenceFace {
 public:
  ReferenceFace(const FontFile& file, long em) : em_(em) {
    EXPECT_EQ(FT_Init_FreeType(&library_), 0);
    EXPECT_EQ(FT_New_Face(library_, file.path.c_str(), file.index, &face_), 0);
    EXPECT_EQ(FT_Set_Char_Size(face_, 0, em, 72, 72), 0);
  }
  ~ReferenceFace() {
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  ReferenceFace(const ReferenceFace&) = delete;
  ReferenceFace& operator=(const ReferenceFace&) = delete;
  FT_Face face() const { return face_; }

  // A glyph's coverage on a box whose baseline is `ascent` rows down.
  struct Layer {
    int left = 0, top = 0, width = 0, rows = 0;
    std::vector<std::uint8_t> coverage;
  };
  // The glyphs of `utf8` shaped as one run in `direction` and `script` (guessed when invalid),
  // left to right from `pen` (64ths of a pixel), appended to `out`; returns the pen after them.
  std::int64_t run(const std::string& utf8, int ascent, std::int64_t pen, std::vector<Layer>& out,
                   hb_direction_t direction = HB_DIRECTION_INVALID,
                   hb_script_t script = HB_SCRIPT_INVALID) {
    hb_face_t* hb_face = hb_ft_face_create_referenced(face_);
    hb_font_t* font = hb_font_create(hb_face);
    hb_face_destroy(hb_face);
    hb_font_set_scale(font, static_cast<int>(em_), static_cast<int>(em_));
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    if (direction != HB_DIRECTION_INVALID) hb_buffer_set_direction(buffer, direction);
    if (script != HB_SCRIPT_INVALID) hb_buffer_set_script(buffer, script);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned i = 0; i < count; ++i) {
      EXPECT_EQ(FT_Load_Glyph(face_, info[i].codepoint, FT_LOAD_DEFAULT), 0);
      EXPECT_EQ(FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL), 0);
      const FT_Bitmap& b = face_->glyph->bitmap;
      Layer layer;
      layer.left = static_cast<int>((pen + pos[i].x_offset + 32) >> 6) + face_->glyph->bitmap_left;
      layer.top = ascent - face_->glyph->bitmap_top - static_cast<int>((pos[i].y_offset + 32) >> 6);
      layer.width = static_cast<int>(b.width);
      layer.rows = static_cast<int>(b.rows);
      for (unsigned r = 0; r < b.rows; ++r) {
        layer.coverage.insert(layer.coverage.end(), b.buffer + r * b.pitch,
                              b.buffer + r * b.pitch + b.width);
      }
      out.push_back(std::move(layer));
      pen += pos[i].x_advance;
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    return pen;
  }
  // The whole string as one guessed run from pen 0: `advance` is its advance, rounded;
  // `advance_64ths` (when given) before rounding.
  std::vector<Layer> layers(const std::string& utf8, int ascent, std::int64_t* advance,
                            std::int64_t* advance_64ths = nullptr) {
    std::vector<Layer> out;
    const std::int64_t pen = run(utf8, ascent, 0, out);
    *advance = (pen + 32) >> 6;
    if (advance_64ths != nullptr) *advance_64ths = pen;
    return out;
  }

 private:
  long em_;
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// White on black, each channel of a box pixel is the most coverage any layer has there (glyphs
// that overlap do not add up); pixels outside the box keep `outside`. The box's top-left corner
// is `at`. Returns how many pixels have ink.
inline int expect_layers_drawn(const raster::Page& page, const raster::Rect& box, raster::Point at,
                               const std::vector<ReferenceFace::Layer>& layers,
                               raster::Pixel outside) {
  int inked = 0;
  for (int y = 0; y < page.bitmap().height(); ++y) {
    for (int x = 0; x < page.bitmap().width(); ++x) {
      const raster::Pixel got = page.bitmap().at(x, y);
      if (!box.contains({x, y})) {
        EXPECT_EQ(got, outside) << x << "," << y;
        if (got != outside) return inked;
        continue;
      }
      int most = 0;
      for (const ReferenceFace::Layer& l : layers) {
        const int lx = x - at.x - l.left;
        const int ly = y - at.y - l.top;
        if (lx < 0 || ly < 0 || lx >= l.width || ly >= l.rows) continue;
        most = std::max<int>(most, l.coverage[static_cast<std::size_t>(ly * l.width + lx)]);
      }
      EXPECT_EQ(got, static_cast<raster::Pixel>(most * 0x010101)) << "at " << x << "," << y;
      if (got != static_cast<raster::Pixel>(most * 0x010101)) return inked;
      inked += most != 0;
    }
  }
  return inked;
}

}  // namespace vesk::text::reference
