// The font benchmarks' cairo baselines: each string on its opaque box like the library's, grey
// antialiased, on an image surface flushed once a batch. cairo_show_text does not shape; the
// distinct strings are shaped by HarfBuzz and drawn with cairo_show_glyphs, which is what a
// program that needs shaping does with cairo.

#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <cstdlib>
#include <vector>

#include "api_workload.h"
#include "font_workload.h"

namespace vesk::bench::api {
namespace {

// A white-on-black canvas in DejaVu Sans at the library's em size, grey antialiased.
class TextCanvas {
 public:
  TextCanvas()
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight)),
        cr_(cairo_create(surface_)) {
    cairo_select_font_face(cr_, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // The em is in pixels and the context has no scaling, so it serves directly as the font size.
    cairo_set_font_size(cr_, font_workload().em);
    // cairo copies the options into the context, so they can be destroyed right after being set.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
    cairo_font_extents_t extents;
    // Measured only after face, size and options are set, since the extents depend on them.
    cairo_font_extents(cr_, &extents);
    ascent_ = extents.ascent;
  }
  ~TextCanvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  // A copy would destroy the same context and surface a second time.
  TextCanvas(const TextCanvas&) = delete;
  TextCanvas& operator=(const TextCanvas&) = delete;

  cairo_t* cr() { return cr_; }
  double ascent() const { return ascent_; }
  void flush() { cairo_surface_flush(surface_); }
  // The box behind a string of `width` pixels.
  void box(double left, double top, double width) {
    // The source is left white for the text that follows. Nothing else sets it, so a string drawn
    // without a box() call first would come out in cairo's default black.
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_rectangle(cr_, left, top, width, kFontHeight);
    cairo_fill(cr_);
    cairo_set_source_rgb(cr_, 1, 1, 1);
  }

 private:
  // Must stay declared before cr_, which is created from it: members are initialised in
  // declaration order.
  cairo_surface_t* surface_;
  cairo_t* cr_;
  double ascent_ = 0;
};

void BM_text_font_6(benchmark::State& state) {
  TextCanvas canvas;
  cairo_t* cr = canvas.cr();
  cairo_text_extents_t extents;
  // The string never changes, so its width is measured once, untimed. The advance, not the ink
  // width, sizes the box.
  cairo_text_extents(cr, kText, &extents);
  for (auto _ : state) {
    for (const Box& b : workload().texts) {
      canvas.box(b.left, b.top, extents.x_advance);
      // cairo places text by its baseline, so the ascent is added to the top of the box.
      cairo_move_to(cr, b.left, b.top + canvas.ascent());
      cairo_show_text(cr, kText);
    }
    canvas.flush();
  }
}

// HarfBuzz shapes with a face opened from the matched file, while cairo picks its own by family
// name. Glyph indices hold only within one font, so both must resolve to the same one.
void BM_text_font_distinct(benchmark::State& state) {
  const FontWorkload& fonts = font_workload();
  TextCanvas canvas;
  cairo_t* cr = canvas.cr();
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // Each step needs the one before it. FreeType takes the size in 64ths of a point, and at 72 dpi
  // a point is a pixel: an em of 13.75 is passed as 880.
  if (FT_Init_FreeType(&library) != 0 ||
      FT_New_Face(library, fonts.path.c_str(), fonts.index, &face) != 0 ||
      FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(fonts.em * 64), 72, 72) != 0) {
    std::abort();
  }
  // Created after the size is set, because HarfBuzz takes its scale from the face at this moment.
  hb_font_t* font = hb_ft_font_create_referenced(face);
  hb_buffer_t* buffer = hb_buffer_create();
  std::vector<cairo_glyph_t> glyphs;
  for (auto _ : state) {
    std::size_t i = 0;
    for (const std::string& s : fonts.distinct) {
      const Box& b = workload().texts[i++];
      // Without clearing, the new string would be appended to the last one. Clearing also resets
      // script and direction, which are guessed again before shaping.
      hb_buffer_clear_contents(buffer);
      hb_buffer_add_utf8(buffer, s.data(), static_cast<int>(s.size()), 0, -1);
      hb_buffer_guess_segment_properties(buffer);
      hb_shape(font, buffer, nullptr, 0);
      unsigned count = 0;
      const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
      const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
      // Sized from the shaped result, as shaping may merge letters: six can give five glyphs.
      glyphs.resize(count);
      double x = b.left;
      const double y = b.top + canvas.ascent();
      for (unsigned g = 0; g < count; ++g) {
        // After shaping, codepoint holds a glyph index. Positions are in 64ths of a pixel, so an
        // advance of 550 moves x by 8.59; y_offset is subtracted because HarfBuzz counts up and
        // cairo down.
        glyphs[g] = {info[g].codepoint, x + pos[g].x_offset / 64.0, y - pos[g].y_offset / 64.0};
        x += pos[g].x_advance / 64.0;
      }
      // The box needs the final pen position for its width, yet must be painted before the glyphs
      // or it would cover them.
      canvas.box(b.left, b.top, x - b.left);
      cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(count));
    }
    canvas.flush();
  }
  // The library goes last, since closing it also frees faces still open in it.
  hb_buffer_destroy(buffer);
  hb_font_destroy(font);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

BENCHMARK(BM_text_font_6)->Name("text_font_6_chars/cairo")->UseRealTime();
BENCHMARK(BM_text_font_distinct)->Name("text_font_distinct/harfbuzz_cairo")->UseRealTime();

}  // namespace
}  // namespace vesk::bench::api
