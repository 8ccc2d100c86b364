// The public drawing calls, timed until the window shows them, built twice from this one file:
// natively and for the web (run by node). bench/web-vs-native runs both and prints the ratios.
// Windows are in memory (the headless backend) on both sides, so the two time the same work:
// the program thread's calls and the window thread's paint.
//
// Prints one line per case: its name, then the nanoseconds per call of each repetition.
// The shapes are the same on both sides: drawn from std::mt19937's numbers directly (the
// standard libraries' distributions differ).

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "graphics/window/window_list.h"
#include "platform/desktop/window.h"
#include "vesk/graphics.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kRun = 100000;  // calls per repetition: lines, bars, texts
constexpr int kFrame = 1000;  // lines in a frame
constexpr int kFrames = 100;  // frames per repetition
constexpr const char* kText = "cosine";

struct Shape {
  int a, b, c, d;
};

// A number in [low, high].
int pick(std::mt19937& rng, int low, int high) {
  return low + static_cast<int>(rng() % static_cast<std::uint32_t>(high - low + 1));
}

// Lines whose longer axis spans `pixels` pixels, in random directions, inside the window.
std::vector<Shape> short_lines(int pixels) {
  std::mt19937 rng(1234);
  std::vector<Shape> out;
  const int span = pixels - 1;
  while (static_cast<int>(out.size()) < kRun) {
    const int sign = rng() % 2 == 0 ? 1 : -1;
    int dx = sign * span;
    int dy = pick(rng, -span, span);
    if (rng() % 2 == 0) std::swap(dx, dy);
    const int x = pick(rng, std::max(0, -dx), kWidth - 1 - std::max(0, dx));
    const int y = pick(rng, std::max(0, -dy), kHeight - 1 - std::max(0, dy));
    out.push_back({x, y, x + dx, y + dy});
  }
  return out;
}

// Lines with both ends anywhere in the window: a frame.
std::vector<Shape> frame_lines() {
  std::mt19937 rng(4321);
  std::vector<Shape> out(kFrame);
  for (Shape& s : out) {
    s = {pick(rng, 0, kWidth - 1), pick(rng, 0, kHeight - 1), pick(rng, 0, kWidth - 1),
         pick(rng, 0, kHeight - 1)};
  }
  return out;
}

// Squares of `size` pixels inside the window: left, top, right, bottom.
std::vector<Shape> boxes(int size) {
  std::mt19937 rng(99);
  std::vector<Shape> out(kRun);
  for (Shape& b : out) {
    b.a = pick(rng, 0, kWidth - size);
    b.b = pick(rng, 0, kHeight - size);
    b.c = b.a + size - 1;
    b.d = b.b + size - 1;
  }
  return out;
}

// Waits until the window's screen holds everything drawn so far.
void make_visible() {
  vesk::desktop::Window* window = window_handle(get_current_window());
  if (window == nullptr || !window->wait_until_painted(std::chrono::seconds(60))) std::abort();
}

template <class Draw>
void run(const char* name, int repetitions, long calls, Draw draw) {
  draw();  // warm: caches, the page's first paint
  make_visible();
  std::printf("%s", name);
  for (int r = 0; r < repetitions; ++r) {
    const auto start = std::chrono::steady_clock::now();
    draw();
    make_visible();
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    std::printf(" %.2f", took.count() / static_cast<double>(calls));
  }
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::atoi(argv[1]) : 5;
  if (repetitions < 1) {
    std::fprintf(stderr, "usage: web_bench [repetitions]\n");
    return 2;
  }
  const std::vector<Shape> lines = short_lines(10);
  const std::vector<Shape> frame = frame_lines();
  const std::vector<Shape> bars = boxes(10);
  const std::vector<Shape> texts = boxes(60);  // room for six characters
  if (open_graph_window(kWidth, kHeight, "web bench", 0, 0, false, false) < 0) {
    std::fprintf(stderr, "web_bench: %s\n", get_error_text());
    return 1;
  }
  set_draw_color(15);
  select_fill(1, 4);
  run("line_10px", repetitions, kRun, [&] {
    for (const Shape& s : lines) draw_line(s.a, s.b, s.c, s.d);
  });
  run("bar_10x10", repetitions, kRun, [&] {
    for (const Shape& b : bars) fill_bar(b.a, b.b, b.c, b.d);
  });
  run("text_6_chars", repetitions, kRun, [&] {
    for (const Shape& b : texts) draw_text_at(b.a, b.b, kText);
  });
  // Per frame: a frame of lines made visible, kFrames times.
  run("frame_1000_lines", repetitions, kFrames, [&] {
    for (int f = 0; f < kFrames; ++f) {
      for (const Shape& s : frame) draw_line(s.a, s.b, s.c, s.d);
      make_visible();
    }
  });
  close_graph_window(-2);
  return 0;
}
