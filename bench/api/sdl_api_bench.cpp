// The same batches through SDL2's software renderer on a window's surface, each batch presented:
// one draw call per shape, and the frame also in SDL's fastest software form (every line of the
// batch in one call, then one present). Headless SDL uses its dummy video driver, whose window
// surface is memory, as the headless backend's screen is; under a display, its X11 driver.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "api_workload.h"

namespace vesk::bench::api {
namespace {

class SdlCanvas {
 public:
  SdlCanvas(int w, int h) {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) std::abort();
    window_ = SDL_CreateWindow("SDL bench", 0, 0, w, h, SDL_WINDOW_SHOWN);
    if (window_ == nullptr) std::abort();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) std::abort();
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
  }
  ~SdlCanvas() {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;
  SDL_Renderer* renderer() { return renderer_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

void sdl_lines(benchmark::State& state, const std::vector<Segment>& segments, int w = kWidth,
               int h = kHeight) {
  SdlCanvas canvas(w, h);
  SDL_Renderer* r = canvas.renderer();
  for (auto _ : state) {
    for (const Segment& s : segments) SDL_RenderDrawLine(r, s.from.x, s.from.y, s.to.x, s.to.y);
    SDL_RenderPresent(r);
  }
}

// Every segment of the batch in one call: SDL's fastest way to a frame of lines.
void sdl_lines_batched(benchmark::State& state, const std::vector<Segment>& segments,
                       int w = kWidth, int h = kHeight) {
  SdlCanvas canvas(w, h);
  SDL_Renderer* r = canvas.renderer();
  std::vector<SDL_Point> points;
  for (const Segment& s : segments) {
    points.push_back({s.from.x, s.from.y});
    points.push_back({s.to.x, s.to.y});
  }
  for (auto _ : state) {
    // Pairs of points: SDL_RenderDrawLines joins consecutive points, so each pair is a call of 2.
    for (std::size_t i = 0; i < points.size(); i += 2) SDL_RenderDrawLines(r, &points[i], 2);
    SDL_RenderPresent(r);
  }
}

void BM_line_10px(benchmark::State& state) {
  sdl_lines(state, workload().lines_10);
}
void BM_line_640px(benchmark::State& state) {
  sdl_lines(state, workload().lines_640);
}
void BM_frame(benchmark::State& state) {
  sdl_lines(state, workload().frame);
}
void BM_frame_batched(benchmark::State& state) {
  sdl_lines_batched(state, workload().frame);
}
void BM_frame_1080(benchmark::State& state) {
  sdl_lines_batched(state, workload().frame_1080, 1920, 1080);
}

void BM_bar_10(benchmark::State& state) {
  SdlCanvas canvas(kWidth, kHeight);
  SDL_Renderer* r = canvas.renderer();
  for (auto _ : state) {
    for (const Box& b : workload().bars) {
      const SDL_Rect rect{b.left, b.top, b.right - b.left + 1, b.bottom - b.top + 1};
      SDL_RenderFillRect(r, &rect);
    }
    SDL_RenderPresent(r);
  }
}

// The same 64 x 64 blocks blitted with SDL_BlitSurface onto the window's own surface (its
// software path, in the window's pixel format, as SDL_ConvertSurface would make a loaded
// picture), then the window updated.
void BM_block_64(benchmark::State& state) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) std::abort();
  SDL_Window* window = SDL_CreateWindow("SDL blit bench", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
  if (window == nullptr) std::abort();
  SDL_Surface* screen = SDL_GetWindowSurface(window);
  if (screen == nullptr) std::abort();
  SDL_Surface* block =
      SDL_CreateRGBSurfaceWithFormat(0, kBlockSide, kBlockSide, 32, screen->format->format);
  if (block == nullptr) std::abort();
  for (int y = 0; y < kBlockSide; ++y)
    for (int x = 0; x < kBlockSide; ++x) {
      const std::uint32_t c = block_color(x, y);
      static_cast<std::uint32_t*>(block->pixels)[y * block->pitch / 4 + x] =
          SDL_MapRGB(block->format, static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8),
                     static_cast<Uint8>(c));
    }
  for (auto _ : state) {
    for (const Box& b : workload().blocks) {
      SDL_Rect to{b.left, b.top, kBlockSide, kBlockSide};
      SDL_BlitSurface(block, nullptr, screen, &to);
    }
    SDL_UpdateWindowSurface(window);
  }
  SDL_FreeSurface(block);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

BENCHMARK(BM_line_10px)->Name("line_10px/sdl2")->UseRealTime();
BENCHMARK(BM_block_64)->Name("block_64x64/sdl2_blit")->UseRealTime();
BENCHMARK(BM_line_640px)->Name("line_640px/sdl2")->UseRealTime();
BENCHMARK(BM_bar_10)->Name("bar_10x10/sdl2")->UseRealTime();
BENCHMARK(BM_frame)->Name("frame_1000_lines/sdl2")->UseRealTime();
BENCHMARK(BM_frame_batched)->Name("frame_1000_lines/sdl2_batched")->UseRealTime();
BENCHMARK(BM_frame_1080)->Name("frame_1000_lines_1080/sdl2_batched")->UseRealTime();

}  // namespace
}  // namespace vesk::bench::api
