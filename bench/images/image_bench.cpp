// load_image of a 4000 x 3000 JPEG and PNG into a 640 x 480 window, and load_image_block of the
// same files, beside SDL_image's IMG_Load (when it is installed) and decoding the whole file with
// libjpeg-turbo or libpng directly, as a program that loads pictures itself would. Headless: the
// window lives in memory.

#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>
// jpeglib.h needs size_t and FILE first.
#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef VESK_BENCH_SDL_IMAGE
#include <SDL_image.h>
#endif

#include "ratio_reporter.h"
#include "support/pictures/encoded_pictures.h"
#include "vesk/graphics.h"

namespace {

// Encodes one synthetic picture as a JPEG and a PNG, then times several ways of decoding those two
// files. The benchmarks get their paths from files(), which writes both on first use, and
// load_image also needs the window that window() opens and selects. Both calls come before the
// timed loops, so neither encoding nor window creation is measured. main clears the display
// variables first, runs everything through a RatioReporter and then looks up the times by name to
// print each pair in kRatios.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// A photograph's kind of content: smooth gradients with fine noise, which JPEG and PNG both
// have to work for.
std::uint32_t photo(int x, int y) {
  // The sum stays below 2^31 (at most about 346 million), so the signed arithmetic cannot
  // overflow; the unsigned multiplication that follows wraps by design and scatters the bits. The
  // noise is thus the same on every run.
  std::uint32_t n = static_cast<std::uint32_t>(x * 7919 + y * 104729) * 2654435761u;
  n = (n >> 13) & 0x0F;
  // Noise of 0 to 15 can push the bright end past 255, where the mask wraps it: at x = 3999 the
  // gradient is 254, and 254 + 15 = 269 becomes 13. Green does the same at the bottom edge, but
  // blue peaks at 225 + 15 = 240 and never wraps.
  const std::uint32_t r = (x * 255 / kWidth + n) & 0xFF;
  const std::uint32_t g = (y * 255 / kHeight + n) & 0xFF;
  const std::uint32_t b = ((x + y) / 31 + n) & 0xFF;
  return r << 16 | g << 8 | b;
}

// A file made once and removed at exit.
std::string temp_file(const std::string& bytes) {
  // mkstemp replaces the X's in place, so the name has to be a writable array. Returning it copies
  // it into a string.
  char name[] = "/tmp/vesk-image-bench-XXXXXX";
  const int fd = mkstemp(name);
  // A short write counts as failure too, since a truncated picture would make the timings
  // meaningless.
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    std::abort();
  close(fd);
  return name;
}
struct Files {
  std::string jpeg = temp_file(vesk::test::jpeg_bytes({kWidth, kHeight, photo, false, 90}));
  std::string png = temp_file(vesk::test::png_bytes({kWidth, kHeight, photo}));
  ~Files() {
    unlink(jpeg.c_str());
    unlink(png.c_str());
  }
};
// The static is built on the first call, both files together even if only one is wanted, and its
// destructor unlinks them at normal exit.
const Files& files() {
  static const Files f;
  return f;
}

// The library calls a benchmark function several times, to settle the iteration count and for each
// repetition. The static initialiser opens the window only once, while the selection is renewed on
// every call.
void window() {
  static const int id = [] {
    const int w = open_graph_window(640, 480, "image bench", 0, 0, false, false);
    if (w < 0) std::abort();
    return w;
  }();
  select_window(id);
}

void BM_load_image(benchmark::State& state, bool jpeg) {
  const std::string& path = jpeg ? files().jpeg : files().png;
  window();
  for (auto _ : state)
    if (!load_image(path.c_str(), 0, 0)) state.SkipWithError(get_error_text());
}

// Needs no window, as the pixels go to a block of their own. Freeing it inside the loop keeps
// memory use level and makes the release part of the measured time.
void BM_load_image_block(benchmark::State& state, bool jpeg) {
  const std::string& path = jpeg ? files().jpeg : files().png;
  for (auto _ : state) {
    void* block = load_image_block(path.c_str(), nullptr, nullptr);
    if (block == nullptr) state.SkipWithError(get_error_text());
    benchmark::DoNotOptimize(block);
    free_image_block(block);
  }
}

#ifdef VESK_BENCH_SDL_IMAGE
void BM_img_load(benchmark::State& state, bool jpeg) {
  const std::string& path = jpeg ? files().jpeg : files().png;
  // Done ahead of the loop so that setting up the decoder is not charged to the first image.
  IMG_Init(jpeg ? IMG_INIT_JPG : IMG_INIT_PNG);
  for (auto _ : state) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (surface == nullptr) state.SkipWithError(IMG_GetError());
    benchmark::DoNotOptimize(surface);
    SDL_FreeSurface(surface);
  }
}
BENCHMARK_CAPTURE(BM_img_load, jpeg, true)
    ->Name("jpeg_4000x3000/sdl_image")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_img_load, png, false)
    ->Name("png_4000x3000/sdl_image")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
#endif

void BM_libjpeg_whole(benchmark::State& state) {
  const std::string& path = files().jpeg;
  for (auto _ : state) {
    FILE* file = std::fopen(path.c_str(), "rb");
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_decompress, which already reports
    // failures through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // Must stand between reading the header, which sets a default colour space, and starting the
    // decompressor, which fixes the output format. RGBA makes 4 bytes a pixel, so a row takes 4000
    // x 4 = 16,000 bytes.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const std::size_t stride = std::size_t{info.output_width} * 4;
    std::vector<std::uint8_t> pixels(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
      // jpeg_read_scanlines advances output_scanline by the rows it delivers, so this address
      // moves down the buffer and the loop ends by itself.
      JSAMPROW row = pixels.data() + stride * info.output_scanline;
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    benchmark::DoNotOptimize(pixels.data());
  }
}

void BM_libpng_whole(benchmark::State& state) {
  const std::string& path = files().png;
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) std::abort();
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it: 4000 x 3000 x 4 = 48,000,000 bytes. The row stride of 0
    // below means tightly packed rows.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) std::abort();
    benchmark::DoNotOptimize(pixels.data());
  }
}

// UseRealTime bases the measurement on wall time, which also covers work done on other threads.
BENCHMARK_CAPTURE(BM_load_image, jpeg, true)
    ->Name("jpeg_4000x3000/vesk")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_load_image_block, jpeg, true)
    ->Name("jpeg_4000x3000/vesk_block")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_load_image_block, png, false)
    ->Name("png_4000x3000/vesk_block")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_libjpeg_whole)
    ->Name("jpeg_4000x3000/libjpeg_turbo")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_load_image, png, false)
    ->Name("png_4000x3000/vesk")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_libpng_whole)
    ->Name("png_4000x3000/libpng")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The last value is the least acceptable speed-up, and 0 means that the ratio is printed without a
// verdict. With a target of 0.8, 100 ms against a baseline of 85 ms gives 0.85x and still passes.
const vesk::bench::Ratio kRatios[] = {
    {"4000x3000 JPEG: load_image vs IMG_Load", "jpeg_4000x3000/vesk", "jpeg_4000x3000/sdl_image",
     0.8},
    {"4000x3000 JPEG: load_image_block vs IMG_Load", "jpeg_4000x3000/vesk_block",
     "jpeg_4000x3000/sdl_image", 0.8},
    {"4000x3000 PNG: load_image vs IMG_Load", "png_4000x3000/vesk", "png_4000x3000/sdl_image", 0.8},
    {"4000x3000 PNG: load_image_block vs IMG_Load", "png_4000x3000/vesk_block",
     "png_4000x3000/sdl_image", 0.8},
    {"4000x3000 JPEG block vs libjpeg-turbo decoding it whole", "jpeg_4000x3000/vesk_block",
     "jpeg_4000x3000/libjpeg_turbo", 0},
    {"4000x3000 PNG block vs libpng decoding it whole", "png_4000x3000/vesk_block",
     "png_4000x3000/libpng", 0},
    {"4000x3000 JPEG vs libjpeg-turbo decoding it whole", "jpeg_4000x3000/vesk",
     "jpeg_4000x3000/libjpeg_turbo", 1},
    {"4000x3000 PNG vs libpng decoding it whole", "png_4000x3000/vesk", "png_4000x3000/libpng", 0},
};

}  // namespace

int main(int argc, char** argv) {
  // Before anything opens a window: headless, in memory.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  std::vector<char*> args(argv, argv + argc);
  bool repetitions_given = false;
  for (int i = 1; i < argc; ++i)
    repetitions_given |= std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
  // args holds pointers into these two strings, so they must live until Initialize has read them.
  // Interleaving mixes the repetitions of different benchmarks, so that a slow spell of the
  // machine is spread over both sides of a ratio.
  std::string repetitions = "--benchmark_repetitions=5";
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  if (!repetitions_given) args.push_back(repetitions.data());
  args.push_back(interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  vesk::bench::RatioReporter reporter(true);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nSpeed-up over the baseline (baseline median / our median):\n");
  for (const auto& r : kRatios) {
    const double ours = reporter.time(r.ours);
    const double base = reporter.time(r.baseline);
    // Leaves out pairs that lack a usable time on either side, and keeps the division below from
    // meeting zero.
    if (ours <= 0 || base <= 0) continue;
    const double ratio = base / ours;
    if (r.target == 0)
      std::printf("  %-52s %8.2fx\n", r.what, ratio);
    else
      std::printf("  %-52s %8.2fx  (target %5.2fx) %s\n", r.what, ratio, r.target,
                  ratio >= r.target ? "ok" : "BELOW TARGET");
  }
  benchmark::Shutdown();
  return 0;
}
