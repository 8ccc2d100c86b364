// Rectangle fills: solid against memset and pixman_fill; hatch and pattern against pixman
// compositing a repeating 8 x 8 source.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "bench_common.h"

namespace vesk::bench {
namespace {

// Measures what filling a rectangle costs, with Page::fill_rect on one side and memset or pixman
// on the other. Small registered functions bind an area and a brush to the shared loops above
// them. Each loop allocates its target before timing starts and then repaints the same pixels in
// every iteration. ClobberMemory after each fill keeps the compiler from dropping writes that the
// next iteration would overwrite.
constexpr raster::Rect kPage{0, 0, kWidth, kHeight};
constexpr raster::Rect kSquare{270, 190, 370, 290};  // 100 x 100

void vesk_fill(benchmark::State& state, raster::Rect area, const raster::Brush& brush) {
  raster::Page page(kWidth, kHeight);
  page.set_text_color(0x000080);
  page.set_background_color(0x000000);
  for (auto _ : state) {
    page.fill_rect(area, brush);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(page.bitmap().data());
}

void memset_fill(benchmark::State& state) {
  PixmanImage image(kWidth, kHeight);
  for (auto _ : state) {
    // The byte's value has no bearing on the time; what counts is the 640 x 480 x 4 = 1,228,800
    // bytes written.
    std::memset(image.bits(), 0x5A, std::size_t{kWidth} * kHeight * 4);
    benchmark::ClobberMemory();
  }
}

void pixman_solid(benchmark::State& state, raster::Rect area) {
  PixmanImage image(kWidth, kHeight);
  for (auto _ : state) {
    // The stride is in 32-bit words, and the size is a width and height, not a far corner: kSquare
    // gives 370 - 270 = 100 by 290 - 190 = 100.
    pixman_fill(image.bits(), kWidth, 32, area.left, area.top, area.right - area.left,
                area.bottom - area.top, 0x800000);
    benchmark::ClobberMemory();
  }
}

void pixman_tiled(benchmark::State& state) {
  std::array<std::uint32_t, 64> tile{};
  // Pixels alternate in pairs, and each row swaps the pairs: i = 0 gives 0 + 0, even and black,
  // while i = 8, the start of row 1, gives 4 + 1, odd and coloured.
  for (std::size_t i = 0; i < tile.size(); ++i) tile[i] = (i / 2 + i / 8) % 2 ? 0x800000 : 0;
  // This stride is in bytes: 8 pixels x 4 = 32. The image points into tile without copying it, so
  // tile has to outlive source.
  pixman_image_t* source = pixman_image_create_bits(PIXMAN_x8r8g8b8, 8, 8, tile.data(), 32);
  pixman_image_set_repeat(source, PIXMAN_REPEAT_NORMAL);
  PixmanImage image(kWidth, kHeight);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, image.image(), 0, 0, 0, 0, 0, 0,
                             kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(source);
}

const raster::Brush kSolid = raster::Brush::solid(0x000080);
const raster::Brush kHatch = raster::Brush::hatched(raster::Hatch::diagonal_cross, 0x000080);
const raster::Brush kPattern9 =
    raster::Brush::pattern({0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC});

void BM_page_vesk(benchmark::State& s) {
  vesk_fill(s, kPage, kSolid);
}
void BM_page_memset(benchmark::State& s) {
  memset_fill(s);
}
void BM_page_pixman(benchmark::State& s) {
  pixman_solid(s, kPage);
}
void BM_square_vesk(benchmark::State& s) {
  vesk_fill(s, kSquare, kSolid);
}
void BM_square_pixman(benchmark::State& s) {
  pixman_solid(s, kSquare);
}
void BM_hatch_vesk(benchmark::State& s) {
  vesk_fill(s, kPage, kHatch);
}
void BM_pattern_vesk(benchmark::State& s) {
  vesk_fill(s, kPage, kPattern9);
}
void BM_tiled_pixman(benchmark::State& s) {
  pixman_tiled(s);
}

BENCHMARK(BM_page_vesk)->Name("fill_page/vesk");
BENCHMARK(BM_page_memset)->Name("fill_page/memset");
BENCHMARK(BM_page_pixman)->Name("fill_page/pixman_fill");
BENCHMARK(BM_square_vesk)->Name("fill_100x100/vesk");
BENCHMARK(BM_square_pixman)->Name("fill_100x100/pixman_fill");
BENCHMARK(BM_hatch_vesk)->Name("fill_hatch_page/vesk");
BENCHMARK(BM_pattern_vesk)->Name("fill_pattern_page/vesk");
BENCHMARK(BM_tiled_pixman)->Name("fill_tiled_page/pixman_composite");

}  // namespace
}  // namespace vesk::bench
