// The public drawing calls, each batch timed until the window shows it: the program thread's
// calls, the window thread's paint and (on a display) the hand-over to the toolkit.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "api_workload.h"
#include "font_workload.h"
#include "graphics/window/window_list.h"
#include "vesk/graphics.h"

namespace vesk::bench::api {
namespace {

// Waits until the current window's screen holds everything drawn so far.
void make_visible() {
  desktop::Window* window = window_handle(get_current_window());
  if (!window->wait_until_painted(std::chrono::seconds(30))) std::abort();
}

// The 640 x 480 window every benchmark draws in unless it says otherwise; opened once.
int main_window() {
  static const int id = [] {
    const int w = open_graph_window(kWidth, kHeight, "API bench", 0, 0, false, false);
    if (w < 0) std::abort();
    return w;
  }();
  select_window(id);
  set_draw_color(15);
  select_fill(1, 4);
  return id;
}

// Windows opened for one benchmark run and closed after it.
class ExtraWindows {
 public:
  ExtraWindows(int count, int width, int height) {
    for (int i = 0; i < count; ++i) {
      const int id = open_graph_window(width, height, "", 40 * (i + 1), 30 * (i + 1), false, false);
      if (id < 0) std::abort();
      make_visible();
      ids_.push_back(id);
    }
  }
  ~ExtraWindows() {
    for (int id : ids_) close_graph_window(id);
  }
  ExtraWindows(const ExtraWindows&) = delete;
  ExtraWindows& operator=(const ExtraWindows&) = delete;
  int last() const { return ids_.back(); }

 private:
  std::vector<int> ids_;
};

void lines(benchmark::State& state, const std::vector<Segment>& segments) {
  make_visible();
  for (auto _ : state) {
    for (const Segment& s : segments) draw_line(s.from.x, s.from.y, s.to.x, s.to.y);
    make_visible();
  }
}

void BM_line_10px(benchmark::State& state) {
  main_window();
  lines(state, workload().lines_10);
}

void BM_line_640px(benchmark::State& state) {
  main_window();
  lines(state, workload().lines_640);
}

void BM_frame(benchmark::State& state) {
  main_window();
  lines(state, workload().frame);
}

// The same 10-pixel lines in one window while seven more are open (and idle).
void BM_line_10px_8_windows(benchmark::State& state) {
  main_window();
  const ExtraWindows others(7, 320, 240);
  main_window();
  lines(state, workload().lines_10);
}

// A frame of random lines on a 1920 x 1080 window.
void BM_frame_1080(benchmark::State& state) {
  const ExtraWindows big(1, 1920, 1080);
  set_draw_color(15);
  lines(state, workload().frame_1080);
}

void BM_bar_10(benchmark::State& state) {
  main_window();
  make_visible();
  for (auto _ : state) {
    for (const Box& b : workload().bars) fill_bar(b.left, b.top, b.right, b.bottom);
    make_visible();
  }
}

// A 64 x 64 block of pixels, as load_image_block gives a picture, drawn whole with
// put_image_part at each place.
void BM_block_64(benchmark::State& state) {
  main_window();
  std::vector<std::uint32_t> block(2 + kBlockSide * kBlockSide);
  block[0] = block[1] = kBlockSide;
  for (int y = 0; y < kBlockSide; ++y)
    for (int x = 0; x < kBlockSide; ++x) {
      const std::uint32_t c = block_color(x, y);  // 0x00RRGGBB to 0x00BBGGRR
      block[2 + static_cast<std::size_t>(y * kBlockSide + x)] =
          (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    }
  make_visible();
  for (auto _ : state) {
    for (const Box& b : workload().blocks)
      put_image_part(b.left, b.top, block.data(), 0, 0, kBlockSide - 1, kBlockSide - 1, COPY_PUT);
    make_visible();
  }
}

void BM_text_6(benchmark::State& state) {
  main_window();
  make_visible();
  for (auto _ : state) {
    for (const Box& b : workload().texts) draw_text_at(b.left, b.top, kText);
    make_visible();
  }
}

// The same in DejaVu Sans: the string's layout and coverage come from the font's cache.
void BM_text_font_6(benchmark::State& state) {
  main_window();
  font_workload();
  if (!set_font(kFontFamily, kFontHeight, FONT_REGULAR)) std::abort();
  make_visible();
  for (auto _ : state) {
    for (const Box& b : workload().texts) draw_text_at(b.left, b.top, kText);
    make_visible();
  }
  set_font(nullptr, 16, FONT_REGULAR);
}

// The same strings in two fonts in turn, as a program that draws its score in one and its labels
// in another: a switch before each string, to a font used before.
void BM_text_font_switch(benchmark::State& state) {
  main_window();
  font_workload();
  const auto choose = [](std::size_t i) {
    const bool ok = i % 2 == 0 ? set_font(kFontFamily, kFontHeight, FONT_REGULAR)
                               : set_font(kOtherFontFamily, kFontHeight, FONT_BOLD);
    if (!ok) std::abort();
  };
  choose(0);
  choose(1);
  make_visible();
  for (auto _ : state) {
    std::size_t i = 0;
    for (const Box& b : workload().texts) {
      choose(i++);
      draw_text_at(b.left, b.top, kText);
    }
    make_visible();
  }
  set_font(nullptr, 16, FONT_REGULAR);
}

// One switch, no drawing: to the other of two fonts used before (the window keeps both), or to
// a font not kept (ever new heights, more than the window and the font cache keep), which is
// opened anew.
void BM_font_switch_kept(benchmark::State& state) {
  main_window();
  std::size_t i = 0;
  for (auto _ : state) {
    const bool ok = i++ % 2 == 0 ? set_font(kFontFamily, kFontHeight, FONT_REGULAR)
                                 : set_font(kOtherFontFamily, kFontHeight, FONT_BOLD);
    if (!ok) std::abort();
  }
  set_font(nullptr, 16, FONT_REGULAR);
}

void BM_font_switch_new(benchmark::State& state) {
  main_window();
  int height = 0;
  for (auto _ : state) {
    if (!set_font(kFontFamily, 20 + height++ % 100, FONT_REGULAR)) std::abort();
  }
  set_font(nullptr, 16, FONT_REGULAR);
}

// Strings never drawn before: each is shaped, its glyphs placed and blended.
void BM_text_font_distinct(benchmark::State& state) {
  main_window();
  const FontWorkload& fonts = font_workload();
  if (!set_font(kFontFamily, kFontHeight, FONT_REGULAR)) std::abort();
  make_visible();
  for (auto _ : state) {
    std::size_t i = 0;
    for (const std::string& s : fonts.distinct) {
      const Box& b = workload().texts[i++];
      draw_text_at(b.left, b.top, s.c_str());
    }
    make_visible();
  }
  set_font(nullptr, 16, FONT_REGULAR);
}

// One call filling the whole window, made visible; kBatch of them per iteration like the rest.
void BM_full_bar(benchmark::State& state) {
  main_window();
  make_visible();
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      select_fill(1, i & 15);
      fill_bar(0, 0, kWidth - 1, kHeight - 1);
      make_visible();
    }
  }
}

// One full-window bar made visible after the window has been idle for longer than a frame, as
// in a program that redraws its picture now and then: the call itself paints.
void BM_full_bar_paced(benchmark::State& state) {
  main_window();
  make_visible();
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::this_thread::sleep_for(kIdle);
    select_fill(1, i++ & 15);
    state.ResumeTiming();
    fill_bar(0, 0, kWidth - 1, kHeight - 1);
    make_visible();
  }
}

// One call until it is on the screen, with the window idle before it: the latency a user sees.
// Nobody asks for the paint here (as make_visible would): the window thread paints on its own.
void BM_latency(benchmark::State& state) {
  main_window();
  desktop::Window* window = window_handle(get_current_window());
  const std::vector<Segment>& segments = workload().lines_10;
  std::size_t i = 0;
  make_visible();
  for (auto _ : state) {
    state.PauseTiming();
    std::this_thread::sleep_for(kIdle);
    const std::uint64_t paints_before = window->paint_count();
    state.ResumeTiming();
    const Segment& s = segments[i++ % segments.size()];
    draw_line(s.from.x, s.from.y, s.to.x, s.to.y);
    while (window->paint_count() == paints_before) std::this_thread::yield();
  }
}

// Paints per second while a program draws without pause: the updates a user sees.
void BM_stream(benchmark::State& state) {
  main_window();
  desktop::Window* window = window_handle(get_current_window());
  const std::vector<Segment>& segments = workload().lines_10;
  make_visible();
  for (auto _ : state) {
    const std::uint64_t paints_before = window->paint_count();
    const auto start = std::chrono::steady_clock::now();
    std::size_t i = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500)) {
      const Segment& s = segments[i++ % segments.size()];
      draw_line(s.from.x, s.from.y, s.to.x, s.to.y);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["paints_per_s"] =
        static_cast<double>(window->paint_count() - paints_before) / seconds;
    make_visible();
  }
}

BENCHMARK(BM_line_10px)->Name("line_10px/vesk")->UseRealTime();
BENCHMARK(BM_line_10px_8_windows)->Name("line_10px/vesk_8_windows")->UseRealTime();
BENCHMARK(BM_line_640px)->Name("line_640px/vesk")->UseRealTime();
BENCHMARK(BM_bar_10)->Name("bar_10x10/vesk")->UseRealTime();
BENCHMARK(BM_block_64)->Name("block_64x64/vesk")->UseRealTime();
BENCHMARK(BM_text_6)->Name("text_6_chars/vesk")->UseRealTime();
BENCHMARK(BM_text_font_6)->Name("text_font_6_chars/vesk")->UseRealTime();
BENCHMARK(BM_text_font_switch)->Name("text_font_switch_6_chars/vesk")->UseRealTime();
BENCHMARK(BM_font_switch_kept)->Name("font_switch_kept/vesk");
BENCHMARK(BM_font_switch_new)->Name("font_switch_new/vesk");
BENCHMARK(BM_text_font_distinct)->Name("text_font_distinct/vesk")->UseRealTime();
BENCHMARK(BM_frame)->Name("frame_1000_lines/vesk")->UseRealTime();
BENCHMARK(BM_frame_1080)->Name("frame_1000_lines_1080/vesk")->UseRealTime();
BENCHMARK(BM_full_bar)->Name("full_window_bar/vesk")->UseRealTime();
BENCHMARK(BM_full_bar_paced)
    ->Name("full_window_bar_paced/vesk")
    ->UseRealTime()
    ->Iterations(kPacedIterations);
BENCHMARK(BM_latency)->Name("latency_one_call/vesk")->UseRealTime()->Iterations(kPacedIterations);
BENCHMARK(BM_stream)->Name("stream/vesk")->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace vesk::bench::api
