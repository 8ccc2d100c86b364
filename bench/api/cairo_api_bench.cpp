// The same batches drawn with cairo on an image surface (no antialiasing, as the raster suites
// draw), each batch flushed; and the full-window baseline: memset of a page plus one copy of it.

#include <benchmark/benchmark.h>

#include <cstring>
#include <thread>
#include <vector>

#include "api_workload.h"

namespace vesk::bench::api {
namespace {

// Setup and teardown stay outside the timed loop, so an iteration is the strokes plus one flush.
// cairo_stroke clears the path, so each segment is stroked as a path of its own.
void cairo_lines(benchmark::State& state, const std::vector<Segment>& segments, int w = kWidth,
                 int h = kHeight) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1.0);
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  for (auto _ : state) {
    for (const Segment& s : segments) {
      // Without the half, a horizontal line at y = 4 would span 3.5 to 4.5 and straddle two rows;
      // centred on 4.5 it covers 4 to 5, exactly row 4.
      cairo_move_to(cr, s.from.x + 0.5, s.from.y + 0.5);  // pixel centres
      cairo_line_to(cr, s.to.x + 0.5, s.to.y + 0.5);
      cairo_stroke(cr);
    }
    cairo_surface_flush(surface);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

void BM_line_10px(benchmark::State& state) {
  cairo_lines(state, workload().lines_10);
}
void BM_line_640px(benchmark::State& state) {
  cairo_lines(state, workload().lines_640);
}
void BM_frame(benchmark::State& state) {
  cairo_lines(state, workload().frame);
}
void BM_frame_1080(benchmark::State& state) {
  // The surface must match the size these lines were generated for; the default size would clip
  // whatever lies beyond it.
  cairo_lines(state, workload().frame_1080, 1920, 1080);
}

void BM_bar_10(benchmark::State& state) {
  CairoCanvas canvas;
  cairo_t* cr = canvas.cr();
  for (auto _ : state) {
    for (const Box& b : workload().bars) {
      // Both corners belong to the box, hence the + 1: left 5 and right 14 make a width of 10.
      cairo_rectangle(cr, b.left, b.top, b.right - b.left + 1, b.bottom - b.top + 1);
      cairo_fill(cr);
    }
    canvas.flush();
  }
}

void BM_text_6(benchmark::State& state) {
  CairoCanvas canvas;
  cairo_t* cr = canvas.cr();
  const double advance = select_crisp_text_font(cr, kText);
  for (auto _ : state) {
    for (const Box& b : workload().texts) {
      show_text_on_cells(cr, b.left, b.top, advance, kText);
    }
    canvas.flush();
  }
}

// What a full-window bar made visible cannot beat: filling the page and copying it once.
void BM_memset_copy(benchmark::State& state) {
  const std::size_t bytes = std::size_t{kWidth} * kHeight * 4;
  std::vector<std::uint32_t> page(bytes / 4);
  std::vector<std::uint32_t> screen(bytes / 4);
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      // The fill byte changes with each pass and wraps after 255, so i = 256 fills with 0 again.
      std::memset(page.data(), i & 0xFF, bytes);
      std::memcpy(screen.data(), page.data(), bytes);
      benchmark::ClobberMemory();
    }
  }
}

// The same, once after each pause of a paced program.
void BM_memset_copy_paced(benchmark::State& state) {
  const std::size_t bytes = std::size_t{kWidth} * kHeight * 4;
  std::vector<std::uint32_t> page(bytes / 4);
  std::vector<std::uint32_t> screen(bytes / 4);
  int i = 0;
  for (auto _ : state) {
    // The sleep falls between pause and resume, so only one fill and one copy are timed.
    state.PauseTiming();
    std::this_thread::sleep_for(kIdle);
    state.ResumeTiming();
    std::memset(page.data(), i++ & 0xFF, bytes);
    std::memcpy(screen.data(), page.data(), bytes);
    benchmark::ClobberMemory();
  }
}

// The ratio table in api_main.cpp finds results by these exact names, so a rename must be made
// there too. Real time puts this side on the same clock as Vesk's, part of whose work runs on
// another thread.
BENCHMARK(BM_line_10px)->Name("line_10px/cairo")->UseRealTime();
BENCHMARK(BM_line_640px)->Name("line_640px/cairo")->UseRealTime();
BENCHMARK(BM_bar_10)->Name("bar_10x10/cairo")->UseRealTime();
BENCHMARK(BM_text_6)->Name("text_6_chars/cairo")->UseRealTime();
BENCHMARK(BM_frame)->Name("frame_1000_lines/cairo")->UseRealTime();
BENCHMARK(BM_frame_1080)->Name("frame_1000_lines_1080/cairo")->UseRealTime();
BENCHMARK(BM_memset_copy)->Name("full_window_bar/memset_copy")->UseRealTime();
// The fixed count bounds the untimed sleeping: 50 pauses of 20 ms are one second a run. Left to
// choose, the benchmark library would add iterations until the short timed part had filled its
// minimum time.
BENCHMARK(BM_memset_copy_paced)
    ->Name("full_window_bar_paced/memset_copy")
    ->UseRealTime()
    ->Iterations(kPacedIterations);

}  // namespace
}  // namespace vesk::bench::api
