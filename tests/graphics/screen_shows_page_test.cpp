// Whatever a drawing call writes, the repaint it asks for covers it: after random runs of every
// drawing call, in random styles, viewports, pages and places (many reaching past the window),
// the painted screen holds exactly the shown page.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

constexpr int kWidth = 90;
constexpr int kHeight = 70;

// One random drawing call, or a change of the state the next ones draw with; returns its name.
std::string random_call(std::mt19937& rng) {
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const auto x = [&] { return pick(-30, kWidth + 30); };
  const auto y = [&] { return pick(-30, kHeight + 30); };
  switch (pick(0, 23)) {
    case 0: {
      const int left = pick(-20, 60);
      const int top = pick(-20, 50);
      set_view_area(left, top, left + pick(0, 60), top + pick(0, 50), pick(0, 1));
      return "set_view_area";
    }
    case 1:
      set_line_style(pick(0, 4), pick(0, 0xFFFF), pick(1, 12));
      return "set_line_style";
    case 2:
      select_fill(pick(0, 11), pick(0, 15));
      return "select_fill";
    case 3:
      set_draw_color(pick(0, 15));
      return "set_draw_color";
    case 4:
      set_text_align(pick(0, 2), pick(0, 2));
      return "set_text_align";
    case 5:
      draw_line(x(), y(), x(), y());
      return "draw_line";
    case 6:
      set_position(x(), y());
      continue_line(x(), y());
      return "continue_line";
    case 7:
      fill_bar(x(), y(), x(), y());
      return "fill_bar";
    case 8:
      draw_text_at(x(), y(), "Morrow");
      return "draw_text_at";
    case 9:
      put_pixel(x(), y(), pick(0, 15));
      return "put_pixel";
    case 10:
      draw_rectangle(x(), y(), x(), y());
      return "draw_rectangle";
    case 11:
      draw_circle(x(), y(), pick(0, 40));
      return "draw_circle";
    case 12:
      draw_ellipse(x(), y(), pick(0, 40), pick(0, 30));
      return "draw_ellipse";
    case 13:
      draw_arc(x(), y(), pick(-360, 360), pick(-360, 360), pick(0, 40));
      return "draw_arc";
    case 14:
      fill_ellipse(x(), y(), pick(0, 40), pick(0, 30));
      return "fill_ellipse";
    case 15:
      fill_pie_slice(x(), y(), pick(-360, 360), pick(-360, 360), pick(0, 40));
      return "fill_pie_slice";
    case 16:
    case 17: {
      std::vector<int> points(static_cast<std::size_t>(2 * pick(1, 6)));
      for (std::size_t i = 0; i < points.size(); i += 2) {
        points[i] = x();
        points[i + 1] = y();
      }
      const int count = static_cast<int>(points.size() / 2);
      if (pick(0, 1) == 0) {
        draw_polygon(count, points.data());
      } else {
        fill_polygon(count, points.data());
      }
      return "polygon";
    }
    case 18:
      flood_fill(pick(0, kWidth - 1), pick(0, kHeight - 1), pick(0, 15));
      return "flood_fill";
    case 19: {
      const std::array<unsigned char, 8> rows{0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
      set_fill_pattern(rows.data(), pick(0, 15));
      return "set_fill_pattern";
    }
    case 20: {
      const int w = pick(1, 20);
      const int h = pick(1, 20);
      std::vector<std::uint32_t> image(2 + static_cast<std::size_t>(w * h));
      image[0] = static_cast<std::uint32_t>(w);
      image[1] = static_cast<std::uint32_t>(h);
      for (std::size_t i = 2; i < image.size(); ++i) image[i] = rng() & 0xFFFFFF;
      put_image(x(), y(), image.data(), pick(COPY_PUT, NOT_PUT));
      return "put_image";
    }
    case 21:
      set_drawing_page(pick(0, 3));
      return "set_drawing_page";
    case 22:
      set_shown_page(pick(0, 3));
      return "set_shown_page";
    default:
      clear_view_area();
      return "clear_view_area";
  }
}

class ScreenShowsPageTest : public LibraryTest {
 protected:
  static void check_seed(unsigned seed);
};

// From a fresh window, runs of calls drawn from `seed`, the screen checked after each run; then
// the same with three windows of their own sizes, the calls going to whichever is current.
void ScreenShowsPageTest::check_seed(unsigned seed) {
  close_graph_window(-2);
  open_graph_window(kWidth, kHeight, "screen", 0, 0, false, false);
  wait_painted();
  std::mt19937 rng(seed);
  for (int run = 0; run < 40; ++run) {
    std::string calls;
    for (int i = 0; i < 6; ++i) calls += random_call(rng) + " ";
    wait_painted();
    ASSERT_TRUE(screen_shows_page()) << "after " << calls;
  }

  close_graph_window(-2);
  rng.seed(seed);
  const std::vector<int> ids{
      open_graph_window(kWidth, kHeight, "one", 0, 0, false, false),
      open_graph_window(kWidth + 23, kHeight - 17, "two", 40, 30, false, false),
      open_graph_window(kWidth - 31, kHeight + 9, "three", 80, 60, false, false)};
  for (int run = 0; run < 20; ++run) {
    std::string calls;
    for (int i = 0; i < 9; ++i) {
      const int id = ids[std::uniform_int_distribution<std::size_t>(0, ids.size() - 1)(rng)];
      ASSERT_TRUE(select_window(id));
      calls += std::to_string(id) + ":" + random_call(rng) + " ";
    }
    for (const int id : ids) {
      ASSERT_TRUE(select_window(id));
      wait_painted();
      ASSERT_TRUE(screen_shows_page()) << "window " << id << " after " << calls;
    }
  }
}

// How many fresh seeds each run tries. With one call's repaint box planted one row short, the
// rarest found (draw_arc's) failed one seed in 8: 200 seeds (about a second) miss it once in
// 10^12 runs. Sanitized builds run the calls about ten times slower: 80 seeds (about 6 s) miss
// it once in 80,000.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kFreshSeeds = 80;
#else
constexpr int kFreshSeeds = 200;
#endif

class FixedSeedTest : public ScreenShowsPageTest, public ::testing::WithParamInterface<unsigned> {};

// The first eight seeds ever used, and seeds that found a repaint box one row short or a wide
// pen's reach halved in one call (draw_arc, fill_bar, draw_text_at, the pen's reach).
TEST_P(FixedSeedTest, ScreenShowsPage) {
  check_seed(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Seeds, FixedSeedTest,
                         ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 3285406933u, 3650932838u,
                                           2790028488u, 1857359671u));

// Fresh seeds in every run; VESK_TEST_SEED replays one.
TEST_F(ScreenShowsPageTest, ForFreshSeeds) {
  std::vector<unsigned> seeds;
  if (const char* replay = std::getenv("VESK_TEST_SEED")) {
    seeds.push_back(static_cast<unsigned>(std::stoul(replay)));
  } else {
    std::random_device device;
    for (int i = 0; i < kFreshSeeds; ++i) seeds.push_back(device());
  }
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  for (const unsigned seed : seeds) {
    SCOPED_TRACE(::testing::Message()
                 << "seed " << seed << "; replay: VESK_TEST_SEED=" << seed << " " << program
                 << " --gtest_filter=ScreenShowsPageTest.ForFreshSeeds");
    check_seed(seed);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace vesk::test
