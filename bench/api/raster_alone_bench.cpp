// The same 10-pixel lines and 10 x 10 bars as the public calls, drawn by the raster straight
// into a 640 x 480 page: no window lookup, page lock or repaint. What is left of a call's time
// beyond this is the cost of the call itself, which the ratio table reports as the raster's share.

#include <benchmark/benchmark.h>

#include "api_workload.h"
#include "platform/raster/brush.h"
#include "platform/raster/page.h"

namespace vesk::bench::api {
namespace {

raster::Page& page() {
  static raster::Page p(kWidth, kHeight);
  return p;
}

void BM_line_10px(benchmark::State& state) {
  raster::Page& p = page();
  for (auto _ : state) {
    for (const Segment& s : workload().lines_10) {
      p.move_to(s.from);
      p.line_to(s.to);
    }
    benchmark::DoNotOptimize(p.bitmap().data());
  }
}

void BM_bar_10(benchmark::State& state) {
  raster::Page& p = page();
  const raster::Brush brush = raster::Brush::solid(0x00FF0000);
  for (auto _ : state) {
    for (const Box& b : workload().bars)
      p.fill_rect({b.left, b.top, b.right + 1, b.bottom + 1}, brush);
    benchmark::DoNotOptimize(p.bitmap().data());
  }
}

BENCHMARK(BM_line_10px)->Name("line_10px/raster_alone")->UseRealTime();
BENCHMARK(BM_bar_10)->Name("bar_10x10/raster_alone")->UseRealTime();

}  // namespace
}  // namespace vesk::bench::api
