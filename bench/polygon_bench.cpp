// Polygons of many random points on the page: our even-odd fill against cairo's, antialiasing
// off, on an image of the page's size. The fills alone are compared: the outline is a line per
// point, drawn as line_to draws it whatever the fill; the whole fill_polygon call is timed
// beside them for the record.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "platform/raster/polygon.h"
#include "platform/raster/shapes.h"
#include "platform/raster/span_painter.h"

namespace vesk::bench {
namespace {

// Points anywhere on the page, the same for a count in every benchmark: edges cross each other
// everywhere and a row meets about a third of them.
std::vector<raster::Point> random_polygon(std::int64_t count) {
  std::mt19937 rng(4321);
  std::uniform_int_distribution<int> x(0, kWidth - 1);
  std::uniform_int_distribution<int> y(0, kHeight - 1);
  std::vector<raster::Point> points(static_cast<std::size_t>(count));
  for (raster::Point& p : points) p = {x(rng), y(rng)};
  return points;
}

void BM_random_fill_vesk(benchmark::State& state) {
  raster::Page page(kWidth, kHeight);
  const std::vector<raster::Point> points = random_polygon(state.range(0));
  const raster::SpanPainter painter(0x800000);
  for (auto _ : state) {
    raster::fill_polygon_even_odd(page.bitmap(), page.bitmap().bounds(), points, {0, 0}, painter);
    benchmark::ClobberMemory();
  }
}

void BM_random_fill_cairo(benchmark::State& state) {
  CairoCanvas canvas;
  cairo_set_fill_rule(canvas.cr(), CAIRO_FILL_RULE_EVEN_ODD);
  cairo_set_source_rgb(canvas.cr(), 0.5, 0, 0);
  const std::vector<raster::Point> points = random_polygon(state.range(0));
  for (auto _ : state) {
    cairo_new_path(canvas.cr());
    for (const raster::Point p : points) cairo_line_to(canvas.cr(), p.x + 0.5, p.y + 0.5);
    cairo_close_path(canvas.cr());
    cairo_fill(canvas.cr());
    canvas.flush();
    benchmark::ClobberMemory();
  }
}

void BM_random_fill_polygon_vesk(benchmark::State& state) {
  raster::Page page(kWidth, kHeight);
  page.select_pen(raster::Pen{1, 0xFFFFFF, {}});
  const std::vector<raster::Point> points = random_polygon(state.range(0));
  const raster::Brush brush = raster::Brush::solid(0x000080);
  for (auto _ : state) {
    raster::fill_polygon(page, points, brush);
    benchmark::ClobberMemory();
  }
}

// The ratio lines find a benchmark by its name alone, so each size has names of its own.
// Cairo's fill grows with the square of the points here (seconds for 1e5), so that one runs
// once; a million points, timed once, is ours alone: cairo would take many minutes.
const bool registered = [] {
  struct Size {
    const char* label;
    std::int64_t count;
  };
  for (const Size size : {Size{"1e3", 1000}, Size{"1e4", 10000}, Size{"1e5", 100000}}) {
    const std::string fill = std::string("fill_random_polygon_") + size.label;
    benchmark::RegisterBenchmark((fill + "/vesk").c_str(), BM_random_fill_vesk)->Arg(size.count);
    auto* cairo = benchmark::RegisterBenchmark((fill + "/cairo").c_str(), BM_random_fill_cairo);
    cairo->Arg(size.count);
    if (size.count >= 100000) cairo->Repetitions(1);
    benchmark::RegisterBenchmark(
        (std::string("fill_polygon_random_") + size.label + "/vesk").c_str(),
        BM_random_fill_polygon_vesk)
        ->Arg(size.count);
  }
  for (auto* bench :
       {benchmark::RegisterBenchmark("fill_random_polygon_1e6/vesk", BM_random_fill_vesk),
        benchmark::RegisterBenchmark("fill_polygon_random_1e6/vesk", BM_random_fill_polygon_vesk)})
    bench->Arg(1000000)->Iterations(1)->Repetitions(1);
  return true;
}();

}  // namespace
}  // namespace vesk::bench
