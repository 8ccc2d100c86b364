#pragma once

// What every side of the public-API suite draws: the same random shapes, each timed iteration
// made visible before the next one starts. A single primitive is timed as a program drawing a
// picture meets it: a run of kRun calls, then the picture on the screen. A frame is kBatch
// lines, made visible as a whole.

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "bench_common.h"

namespace vesk::bench::api {

// Calls per timed iteration; the last call's drawing is visible when the iteration ends.
constexpr int kRun = 100000;      // lines, bars, text
constexpr int kBatch = 1000;      // a frame of lines; full-window bars, each made visible
constexpr int kBlockRun = 10000;  // 64 x 64 blocks of pixels
constexpr int kBlockSide = 64;
constexpr const char* kText = "cosine";
// A pause longer than a window's frame (16 ms), as a program that draws now and then makes; the
// paced benchmarks make one call after each, untimed.
constexpr std::chrono::milliseconds kIdle{20};
constexpr int kPacedIterations = 50;

struct Box {
  int left, top, right, bottom;  // both corners included
};

// Lines whose two end points are anywhere in a w x h window: a frame of random lines.
inline std::vector<Segment> random_lines(int w, int h, int count = kBatch) {
  std::mt19937 rng(4321);
  std::uniform_int_distribution<int> x(0, w - 1);
  std::uniform_int_distribution<int> y(0, h - 1);
  std::vector<Segment> out(static_cast<std::size_t>(count));
  for (Segment& s : out) s = {{x(rng), y(rng)}, {x(rng), y(rng)}};
  return out;
}

// Squares of `size` pixels anywhere inside a 640 x 480 window.
inline std::vector<Box> random_boxes(int size, int count = kBatch) {
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> x(0, kWidth - size);
  std::uniform_int_distribution<int> y(0, kHeight - size);
  std::vector<Box> out(static_cast<std::size_t>(count));
  for (Box& b : out) {
    b.left = x(rng);
    b.top = y(rng);
    b.right = b.left + size - 1;
    b.bottom = b.top + size - 1;
  }
  return out;
}

// Each workload once per process: the sides draw exactly the same shapes.
struct Workload {
  std::vector<Segment> lines_10 = random_segments(10, kRun);
  std::vector<Segment> lines_640 = random_segments(640, kRun);
  std::vector<Segment> frame = random_lines(kWidth, kHeight);
  std::vector<Segment> frame_1080 = random_lines(1920, 1080);
  std::vector<Box> bars = random_boxes(10, kRun);
  std::vector<Box> texts = random_boxes(60, kRun);  // room for six characters
  std::vector<Box> blocks = random_boxes(kBlockSide, kBlockRun);
};

// The pixel of a block at (x, y): a picture, not one colour, as a sprite's would be.
inline std::uint32_t block_color(int x, int y) {
  return static_cast<std::uint32_t>((x * 4) << 16 | (y * 4) << 8 | ((x ^ y) * 4));
}

inline const Workload& workload() {
  static const Workload w;
  return w;
}

}  // namespace vesk::bench::api
