#pragma once

// Shared set-up of the raster benchmarks: a 640 x 480 page and the same work for each baseline.

#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/raster/page.h"

namespace vesk::bench {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

struct Segment {
  raster::Point from;
  raster::Point to;
};

// Lines in random directions whose major axis spans `pixels` pixels, all inside the page.
inline std::vector<Segment> random_segments(int pixels, int count = 4096) {
  std::mt19937 rng(1234);
  std::vector<Segment> out;
  const int span = pixels - 1;
  while (static_cast<int>(out.size()) < count) {
    std::uniform_int_distribution<int> minor(-span, span);
    const bool x_major = rng() % 2 == 0;
    const int sign = rng() % 2 == 0 ? 1 : -1;
    const raster::Point d =
        x_major ? raster::Point{sign * span, minor(rng)} : raster::Point{minor(rng), sign * span};
    std::uniform_int_distribution<int> x(std::max(0, -d.x), kWidth - 1 - std::max(0, d.x));
    std::uniform_int_distribution<int> y(std::max(0, -d.y), kHeight - 1 - std::max(0, d.y));
    if (x.a() > x.b() || y.a() > y.b()) continue;  // does not fit this way round
    const raster::Point from{x(rng), y(rng)};
    out.push_back({from, {from.x + d.x, from.y + d.y}});
  }
  return out;
}

// A cairo context on its own ARGB32 image of the page's size, drawing crisp one-pixel lines.
class CairoCanvas {
 public:
  CairoCanvas()
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight)),
        cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr_, 1.0);
    cairo_set_source_rgb(cr_, 1.0, 1.0, 1.0);
  }
  ~CairoCanvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  cairo_t* cr() { return cr_; }
  void flush() { cairo_surface_flush(surface_); }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// The text baseline of the suites: a bold 12-point sans face, without antialiasing.
// Returns the width of `text` in it, the advance show_text_on_cells takes.
inline double select_crisp_text_font(cairo_t* cr, const char* text) {
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 12);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text, &extents);
  return extents.x_advance;
}

// One string as the library draws it: white glyphs on their opaque black cells, 16 pixels high,
// the baseline 12 below the top. `advance` is the string's width in the selected font.
inline void show_text_on_cells(cairo_t* cr, double left, double top, double advance,
                               const char* text) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_rectangle(cr, left, top, advance, 16);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_move_to(cr, left, top + 12);
  cairo_show_text(cr, text);
}

// A pixman image over pixels of its own.
class PixmanImage {
 public:
  PixmanImage(int w, int h)
      : bits_(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)),
        image_(pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, bits_.data(), w * 4)) {}
  ~PixmanImage() { pixman_image_unref(image_); }
  PixmanImage(const PixmanImage&) = delete;
  PixmanImage& operator=(const PixmanImage&) = delete;

  pixman_image_t* image() { return image_; }
  std::uint32_t* bits() { return bits_.data(); }

 private:
  std::vector<std::uint32_t> bits_;
  pixman_image_t* image_;
};

}  // namespace vesk::bench
