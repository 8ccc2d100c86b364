// Circles, filled ellipses and polygons against cairo with antialiasing off, each drawing its
// outline one pixel wide as our calls do (the fills also stroke it).

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "bench_common.h"
#include "platform/raster/shapes.h"

namespace vesk::bench {
namespace {

// With kRadius 100 the circle spans columns 220 to 420 and rows 140 to 340.
constexpr raster::Point kCentre{320, 240};
constexpr int kRadius = 100;

raster::Page bench_page() {
  raster::Page page(kWidth, kHeight);
  page.select_pen(raster::Pen{1, 0xFFFFFF, {}});
  return page;
}

// Ten points round the centre at alternating radii: a concave star in the same 200 x 200 box
// as the circle.
std::vector<raster::Point> star_points() {
  std::vector<raster::Point> points;
  for (int i = 0; i < 10; ++i) {
    // Steps of 36 degrees: i = 0 gives (420, 240), i = 1 at radius 50 gives (360, 211). The sine
    // is subtracted because rows grow downwards.
    const double a = i * std::numbers::pi / 5;
    const double r = i % 2 == 0 ? kRadius : kRadius / 2.0;
    points.push_back({kCentre.x + static_cast<int>(std::lround(r * std::cos(a))),
                      kCentre.y - static_cast<int>(std::lround(r * std::sin(a)))});
  }
  return points;
}

void BM_circle_vesk(benchmark::State& state) {
  raster::Page page = bench_page();
  // Page and pen are set up before the loop, so only the drawing is timed. ClobberMemory makes the
  // compiler treat the pixels as read, so the writes can't be dropped.
  for (auto _ : state) {
    raster::draw_ellipse(page, kCentre, kRadius, kRadius);
    benchmark::ClobberMemory();
  }
}

void BM_circle_cairo(benchmark::State& state) {
  CairoCanvas canvas;
  for (auto _ : state) {
    cairo_new_path(canvas.cr());
    // Whole coordinates are pixel corners in cairo, so 0.5 moves the centre to the middle of pixel
    // (320, 240). With no current point after cairo_new_path, the arc gets no line leading to its
    // start.
    cairo_arc(canvas.cr(), kCentre.x + 0.5, kCentre.y + 0.5, kRadius, 0, 2 * std::numbers::pi);
    cairo_stroke(canvas.cr());
    canvas.flush();
    benchmark::ClobberMemory();
  }
}

void BM_fill_ellipse_vesk(benchmark::State& state) {
  raster::Page page = bench_page();
  const raster::Brush brush = raster::Brush::solid(0x000080);
  for (auto _ : state) {
    raster::fill_ellipse(page, kCentre, kRadius, kRadius, brush);
    benchmark::ClobberMemory();
  }
}

void BM_fill_ellipse_cairo(benchmark::State& state) {
  CairoCanvas canvas;
  for (auto _ : state) {
    cairo_new_path(canvas.cr());
    cairo_arc(canvas.cr(), kCentre.x + 0.5, kCentre.y + 0.5, kRadius, 0, 2 * std::numbers::pi);
    // Set again in every pass, since the stroke below leaves the source white. Half red is about
    // 0x80, the brush's low byte.
    cairo_set_source_rgb(canvas.cr(), 0.5, 0, 0);
    // The path must survive the fill: plain cairo_fill would clear it and leave the stroke nothing
    // to draw.
    cairo_fill_preserve(canvas.cr());
    cairo_set_source_rgb(canvas.cr(), 1, 1, 1);
    cairo_stroke(canvas.cr());
    canvas.flush();
    benchmark::ClobberMemory();
  }
}

void BM_polygon_vesk(benchmark::State& state) {
  raster::Page page = bench_page();
  const raster::Brush brush = raster::Brush::solid(0x000080);
  const std::vector<raster::Point> points = star_points();
  for (auto _ : state) {
    raster::fill_polygon(page, points, brush);
    benchmark::ClobberMemory();
  }
}

void BM_polygon_cairo(benchmark::State& state) {
  CairoCanvas canvas;
  // Stays in force for every pass. The star's edges don't cross, so cairo's default winding rule
  // would fill the same area.
  cairo_set_fill_rule(canvas.cr(), CAIRO_FILL_RULE_EVEN_ODD);
  const std::vector<raster::Point> points = star_points();
  for (auto _ : state) {
    cairo_new_path(canvas.cr());
    // Without a current point the first cairo_line_to acts as a move, so the loop needs no special
    // case; cairo_close_path adds the tenth edge.
    for (const raster::Point p : points) cairo_line_to(canvas.cr(), p.x + 0.5, p.y + 0.5);
    cairo_close_path(canvas.cr());
    cairo_set_source_rgb(canvas.cr(), 0.5, 0, 0);
    cairo_fill_preserve(canvas.cr());
    cairo_set_source_rgb(canvas.cr(), 1, 1, 1);
    cairo_stroke(canvas.cr());
    canvas.flush();
    benchmark::ClobberMemory();
  }
}

// RatioReporter stores times under these names, and its time() returns 0 for a name it hasn't
// seen, so a rename must reach the lookups too.
BENCHMARK(BM_circle_vesk)->Name("circle_r100/vesk");
BENCHMARK(BM_circle_cairo)->Name("circle_r100/cairo");
BENCHMARK(BM_fill_ellipse_vesk)->Name("fill_ellipse_r100/vesk");
BENCHMARK(BM_fill_ellipse_cairo)->Name("fill_ellipse_r100/cairo");
BENCHMARK(BM_polygon_vesk)->Name("fill_polygon_10/vesk");
BENCHMARK(BM_polygon_cairo)->Name("fill_polygon_10/cairo");

}  // namespace
}  // namespace vesk::bench
