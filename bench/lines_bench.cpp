// One-pixel lines, solid and dashed, against cairo stroking the same lines one at a time.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "bench_common.h"

// random_segments gives a power of two of lines, so that picking the next costs a mask.

namespace vesk::bench {
namespace {

void vesk_lines(benchmark::State& state, int pixels, raster::DashArray dashes) {
  const std::vector<Segment> lines = random_segments(pixels);
  raster::Page page(kWidth, kHeight);
  raster::Pen pen;
  pen.dashes = dashes;
  page.select_pen(pen);
  std::size_t i = 0;
  for (auto _ : state) {
    const Segment& s = lines[i++ & (lines.size() - 1)];
    page.move_to(s.from);
    page.line_to(s.to);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(page.bitmap().data());
}

void cairo_lines(benchmark::State& state, int pixels, bool dashed) {
  const std::vector<Segment> lines = random_segments(pixels);
  CairoCanvas canvas;
  cairo_t* cr = canvas.cr();
  if (dashed) {
    const double on_off[] = {4.0, 3.0};  // what {3, 4} draws: 4 on, 3 off
    cairo_set_dash(cr, on_off, 2, 0);
  }
  std::size_t i = 0;
  for (auto _ : state) {
    const Segment& s = lines[i++ & (lines.size() - 1)];
    // With a width of 1, a horizontal line at y = 10.5 covers exactly the row from 10 to 11; at y
    // = 10 it would straddle two rows.
    cairo_move_to(cr, s.from.x + 0.5, s.from.y + 0.5);  // pixel centres
    cairo_line_to(cr, s.to.x + 0.5, s.to.y + 0.5);
    // Stroking also clears the path, so each iteration draws a single line.
    cairo_stroke(cr);
  }
  canvas.flush();
}

const raster::DashArray kSolid{2, {16, 0}};
// cairo_lines writes out the same dash by hand, so the two have to change together.
const raster::DashArray kDotted{2, {3, 4}};

void BM_line_10px_vesk(benchmark::State& s) {
  vesk_lines(s, 10, kSolid);
}
void BM_line_10px_cairo(benchmark::State& s) {
  cairo_lines(s, 10, false);
}
// A span of 639 fits the page only along x, so every one of these lines runs from one side edge to
// the other.
void BM_line_640px_vesk(benchmark::State& s) {
  vesk_lines(s, 640, kSolid);
}
void BM_line_640px_cairo(benchmark::State& s) {
  cairo_lines(s, 640, false);
}
void BM_line_dashed_vesk(benchmark::State& s) {
  vesk_lines(s, 640, kDotted);
}
void BM_line_dashed_cairo(benchmark::State& s) {
  cairo_lines(s, 640, true);
}

BENCHMARK(BM_line_10px_vesk)->Name("line_10px/vesk");
BENCHMARK(BM_line_10px_cairo)->Name("line_10px/cairo");
BENCHMARK(BM_line_640px_vesk)->Name("line_640px/vesk");
BENCHMARK(BM_line_640px_cairo)->Name("line_640px/cairo");
BENCHMARK(BM_line_dashed_vesk)->Name("line_dashed/vesk");
BENCHMARK(BM_line_dashed_cairo)->Name("line_dashed/cairo");

}  // namespace
}  // namespace vesk::bench
