// Runs the public-API suite and prints how Vesk's calls compare with cairo and SDL2 in the same
// run. Wall time: Vesk's work is shared between the program's thread and the window's.
//
// Headless by default (no display is opened; SDL2 uses its in-memory dummy driver). With
// --desktop the windows are real: run it under scripts/with-desktop (or on a desktop).
// Repetitions are interleaved at random, so that a busy moment of the machine does not fall on
// one side only; --benchmark_repetitions and the other Google Benchmark flags still apply.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ratio_reporter.h"

namespace {

using vesk::bench::Ratio;

const Ratio kRatios[] = {
    {"10-px line vs cairo", "line_10px/vesk", "line_10px/cairo", 5},
    {"10-px line vs SDL2", "line_10px/vesk", "line_10px/sdl2", 2},
    {"640-px line vs cairo", "line_640px/vesk", "line_640px/cairo", 2},
    {"640-px line vs SDL2", "line_640px/vesk", "line_640px/sdl2", 0},
    {"10x10 bar vs SDL2", "bar_10x10/vesk", "bar_10x10/sdl2", 2.5},
    {"10x10 bar vs cairo", "bar_10x10/vesk", "bar_10x10/cairo", 0},
    {"64x64 block vs SDL_BlitSurface", "block_64x64/vesk", "block_64x64/sdl2_blit", 1},
    {"6-char text vs cairo", "text_6_chars/vesk", "text_6_chars/cairo", 3},
    // DejaVu Sans, 16-pixel line, the same em size on every side.
    {"6-char text in DejaVu Sans vs cairo_show_text", "text_font_6_chars/vesk",
     "text_font_6_chars/cairo", 3},
    {"6-char text in DejaVu Sans vs SDL_ttf", "text_font_6_chars/vesk", "text_font_6_chars/sdl_ttf",
     1},
    // The same draws with a switch to the other of two fonts before each: within 1.5x.
    {"6-char text, switching fonts, vs in one font", "text_font_switch_6_chars/vesk",
     "text_font_6_chars/vesk", 1 / 1.5},
    {"distinct strings vs HarfBuzz + cairo_show_glyphs", "text_font_distinct/vesk",
     "text_font_distinct/harfbuzz_cairo", 1},
    {"distinct strings vs SDL_ttf", "text_font_distinct/vesk", "text_font_distinct/sdl_ttf", 1},
    {"1000-line frame vs SDL2 batched", "frame_1000_lines/vesk", "frame_1000_lines/sdl2_batched",
     1},
    {"1000-line frame vs cairo", "frame_1000_lines/vesk", "frame_1000_lines/cairo", 0},
    {"1000-line frame 1920x1080 vs SDL2", "frame_1000_lines_1080/vesk",
     "frame_1000_lines_1080/sdl2_batched", 1.5},
    {"full-window bar, after a pause, vs memset + copy", "full_window_bar_paced/vesk",
     "full_window_bar_paced/memset_copy", 1 / 1.5},
    // Back to back, each made visible at once: every paint is forced early, by the window thread.
    {"full-window bar, back to back, vs memset + copy", "full_window_bar/vesk",
     "full_window_bar/memset_copy", 0},
    // How much of a call is its drawing: the raster alone, in the same run, over the call.
    {"10-px line: the raster's share of the call", "line_10px/vesk", "line_10px/raster_alone", 0.7},
    {"10x10 bar: the raster's share of the call", "bar_10x10/vesk", "bar_10x10/raster_alone", 0},
    // Within 1.2x of one window's cost with seven more open.
    {"10-px line, 8 windows open vs 1", "line_10px/vesk_8_windows", "line_10px/vesk", 1 / 1.2},
};

const char* const kSpreads[] = {"line_10px/vesk",
                                "line_10px/cairo",
                                "line_10px/sdl2",
                                "bar_10x10/vesk",
                                "bar_10x10/sdl2",
                                "text_6_chars/vesk",
                                "text_6_chars/cairo",
                                "frame_1000_lines/vesk",
                                "frame_1000_lines/sdl2_batched",
                                "frame_1000_lines_1080/vesk",
                                "frame_1000_lines_1080/sdl2_batched",
                                "line_10px/raster_alone",
                                "text_font_6_chars/vesk",
                                "text_font_6_chars/cairo",
                                "text_font_switch_6_chars/vesk",
                                "text_font_distinct/vesk",
                                "text_font_distinct/harfbuzz_cairo"};

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  bool desktop = false;
  bool repetitions_given = false;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--desktop") == 0) {
      desktop = true;
      continue;
    }
    repetitions_given |= std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
    args.push_back(argv[i]);
  }
  if (!desktop) {
    // Before anything opens a window: both sides then draw into memory.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  std::string repetitions = "--benchmark_repetitions=5";
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  if (!repetitions_given) args.push_back(repetitions.data());
  args.push_back(interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

  vesk::bench::RatioReporter reporter(true);
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\n%s run. Speed-up over the baseline (baseline median / our median):\n",
              desktop ? "Desktop" : "Headless");
  for (const Ratio& r : kRatios) {
    const double ours = reporter.time(r.ours);
    const double base = reporter.time(r.baseline);
    if (ours <= 0 || base <= 0) continue;  // filtered out, or SDL2 not built
    const double ratio = base / ours;
    if (r.target == 0) {
      std::printf("  %-48s %8.2fx\n", r.what, ratio);
      continue;
    }
    const char* verdict = ratio >= r.target ? "ok" : "BELOW TARGET";
    std::printf("  %-48s %8.2fx  (target %5.2fx) %s\n", r.what, ratio, r.target, verdict);
  }
  std::printf("\nSpread over the repetitions (slowest / fastest):\n");
  for (const char* name : kSpreads) {
    if (const double s = reporter.spread(name); s > 0) std::printf("  %-48s %8.2fx\n", name, s);
  }
  benchmark::Shutdown();
  return 0;
}
