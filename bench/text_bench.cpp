// A six-character string on opaque cells against cairo filling the box and showing the text.

#include <benchmark/benchmark.h>

#include "bench_common.h"

namespace vesk::bench {
namespace {

constexpr const char* kText = "cosine";

void BM_text_vesk(benchmark::State& state) {
  raster::Page page(kWidth, kHeight);
  page.set_text_color(0xFFFFFF);
  page.set_background_color(0x000000);
  for (auto _ : state) {
    page.text_out({202, 40}, kText);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(page.bitmap().data());
}

void BM_text_cairo(benchmark::State& state) {
  CairoCanvas canvas;
  cairo_t* cr = canvas.cr();
  const double advance = select_crisp_text_font(cr, kText);
  for (auto _ : state) {
    show_text_on_cells(cr, 202, 40, advance, kText);
  }
  canvas.flush();
}

BENCHMARK(BM_text_vesk)->Name("text_6_chars/vesk");
BENCHMARK(BM_text_cairo)->Name("text_6_chars/cairo");

}  // namespace
}  // namespace vesk::bench
