// A 100 x 100 block copy between two page-sized bitmaps against pixman_blt.

#include <benchmark/benchmark.h>

#include "bench_common.h"

namespace vesk::bench {
namespace {

// Times the same 100 x 100 copy, from (17, 23) to (300, 200) between two 640 x 480 bitmaps,
// through copy_block and through pixman_blt, with the bitmaps allocated outside the timed loops.
void BM_copy_vesk(benchmark::State& state) {
  raster::Bitmap src(kWidth, kHeight);
  raster::Bitmap dst(kWidth, kHeight);
  src.fill(0x123456);
  for (auto _ : state) {
    raster::copy_block(dst, {300, 200}, src, {17, 23, 117, 123});
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(dst.data());
}

void BM_copy_pixman(benchmark::State& state) {
  PixmanImage src(kWidth, kHeight);
  PixmanImage dst(kWidth, kHeight);
  for (auto _ : state) {
    // Both strides count 32-bit words, not bytes, so they equal the page's width.
    pixman_blt(src.bits(), dst.bits(), kWidth, kWidth, 32, 32, 17, 23, 300, 200, 100, 100);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_copy_vesk)->Name("copy_100x100/vesk");
BENCHMARK(BM_copy_pixman)->Name("copy_100x100/pixman_blt");

}  // namespace
}  // namespace vesk::bench
