// Runs the raster benchmarks (five repetitions unless told otherwise) and prints, for each of
// our paths, how many times faster it is than its baseline, from the medians of the same run.
// CPU time, not wall time: the machines these run on are shared, and a preempted run says
// nothing about the code.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ratio_reporter.h"

namespace {

using vesk::bench::RatioReporter;

using vesk::bench::Ratio;

// Pairs each library benchmark with its baseline and the speed-up expected of it. main runs the
// registered benchmarks through a RatioReporter, then asks it for both times of a pair by name and
// prints their quotient. The names must therefore match the registered ones exactly. A target
// below 1 accepts being slower than the baseline, and a target of 0 asks for no verdict.
const Ratio kRatios[] = {
    {"10-pixel lines vs cairo", "line_10px/vesk", "line_10px/cairo", 20},
    {"640-pixel lines vs cairo", "line_640px/vesk", "line_640px/cairo", 8},
    {"dashed 640-pixel lines vs cairo", "line_dashed/vesk", "line_dashed/cairo", 12},
    {"page solid fill vs pixman_fill", "fill_page/vesk", "fill_page/pixman_fill", 1},
    {"page solid fill vs memset", "fill_page/vesk", "fill_page/memset", 0.7},
    {"100x100 solid fill vs pixman_fill", "fill_100x100/vesk", "fill_100x100/pixman_fill", 1},
    {"page 8x8 pattern fill vs pixman repeat", "fill_pattern_page/vesk",
     "fill_tiled_page/pixman_composite", 4},
    {"page hatch fill vs pixman repeat", "fill_hatch_page/vesk", "fill_tiled_page/pixman_composite",
     0},
    {"6-character string vs cairo", "text_6_chars/vesk", "text_6_chars/cairo", 15},
    {"100x100 block copy vs pixman_blt", "copy_100x100/vesk", "copy_100x100/pixman_blt", 1},
    {"circle r=100 vs cairo", "circle_r100/vesk", "circle_r100/cairo", 5},
    {"filled ellipse r=100 vs cairo", "fill_ellipse_r100/vesk", "fill_ellipse_r100/cairo", 5},
    {"10-point polygon fill vs cairo", "fill_polygon_10/vesk", "fill_polygon_10/cairo", 5},
    {"1e3 random points even-odd fill vs cairo", "fill_random_polygon_1e3/vesk",
     "fill_random_polygon_1e3/cairo", 1},
    {"1e4 random points even-odd fill vs cairo", "fill_random_polygon_1e4/vesk",
     "fill_random_polygon_1e4/cairo", 1},
    {"1e5 random points even-odd fill vs cairo", "fill_random_polygon_1e5/vesk",
     "fill_random_polygon_1e5/cairo", 1},
};

}  // namespace

// Works on a copy of the argument list, because a default may have to be appended to it.
int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  bool repetitions_given = false;
  // 23 is the length of the flag's name without its value, so any given repetition count matches
  // and suppresses the default.
  for (char* a : args) repetitions_given |= std::strncmp(a, "--benchmark_repetitions", 23) == 0;
  std::string repetitions = "--benchmark_repetitions=5";
  // Only the pointer is stored, so repetitions has to outlive the call to Initialize.
  if (!repetitions_given) args.push_back(repetitions.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  // Initialize has removed the flags it knows and lowered count to match, so anything left besides
  // the program's name is a mistake and ends the run before any time is spent on measuring.
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nSpeed-up over the baseline (baseline median / our median):\n");
  for (const Ratio& r : kRatios) {
    const double ours = reporter.time(r.ours);
    const double base = reporter.time(r.baseline);
    if (ours <= 0 || base <= 0) continue;  // filtered out
    const double ratio = base / ours;
    // Meeting the target exactly is enough: 30 against 2 gives 15.00x, which is ok for a target of
    // 15.
    const char* verdict = r.target == 0 ? "" : ratio >= r.target ? "ok" : "BELOW TARGET";
    std::printf("  %-42s %8.2fx  (target %5.2fx) %s\n", r.what, ratio, r.target, verdict);
  }
  benchmark::Shutdown();
  return 0;
}
