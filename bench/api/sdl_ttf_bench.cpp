// The font benchmarks through SDL_ttf: each string rendered shaded (its box in the background
// colour, grey levels between) and blitted to the window's surface, the surface updated once a
// batch. Headless SDL uses its dummy video driver, whose window surface is memory.

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "api_workload.h"
#include "font_workload.h"

namespace vesk::bench::api {
namespace {

class TtfCanvas {
 public:
  TtfCanvas() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) std::abort();
    window_ = SDL_CreateWindow("SDL_ttf bench", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
    if (window_ == nullptr) std::abort();
    surface_ = SDL_GetWindowSurface(window_);
    // SDL_ttf sizes in whole points at whole dots per inch: the pair nearest the em size.
    const double em = font_workload().em;
    int best_points = 1;
    unsigned best_dpi = 72;
    double best_error = 1e9;
    for (int points = 6; points <= 96; ++points) {
      const auto dpi = static_cast<unsigned>(std::lround(72 * em / points));
      const double error = std::fabs(points * dpi / 72.0 - em);
      if (dpi > 0 && error < best_error) {
        best_error = error;
        best_points = points;
        best_dpi = dpi;
      }
    }
    font_ = TTF_OpenFontIndexDPI(font_workload().path.c_str(), best_points, font_workload().index,
                                 best_dpi, best_dpi);
    if (font_ == nullptr) std::abort();
  }
  ~TtfCanvas() {
    TTF_CloseFont(font_);
    SDL_DestroyWindow(window_);
    TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  TtfCanvas(const TtfCanvas&) = delete;
  TtfCanvas& operator=(const TtfCanvas&) = delete;

  void draw(const char* text, int left, int top) {
    SDL_Surface* rendered =
        TTF_RenderUTF8_Shaded(font_, text, {255, 255, 255, 255}, {0, 0, 0, 255});
    if (rendered == nullptr) std::abort();
    SDL_Rect at{left, top, 0, 0};
    SDL_BlitSurface(rendered, nullptr, surface_, &at);
    SDL_FreeSurface(rendered);
  }
  void update() { SDL_UpdateWindowSurface(window_); }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  TTF_Font* font_ = nullptr;
};

void BM_text_font_6(benchmark::State& state) {
  TtfCanvas canvas;
  for (auto _ : state) {
    for (const Box& b : workload().texts) canvas.draw(kText, b.left, b.top);
    canvas.update();
  }
}

void BM_text_font_distinct(benchmark::State& state) {
  TtfCanvas canvas;
  for (auto _ : state) {
    std::size_t i = 0;
    for (const std::string& s : font_workload().distinct) {
      const Box& b = workload().texts[i++];
      canvas.draw(s.c_str(), b.left, b.top);
    }
    canvas.update();
  }
}

BENCHMARK(BM_text_font_6)->Name("text_font_6_chars/sdl_ttf")->UseRealTime();
BENCHMARK(BM_text_font_distinct)->Name("text_font_distinct/sdl_ttf")->UseRealTime();

}  // namespace
}  // namespace vesk::bench::api
