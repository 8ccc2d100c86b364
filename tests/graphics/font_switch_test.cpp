// Switching between fonts used before, through the public calls: the font comes back from the
// cache and draws as the first time, a window keeps the font it is asked for again, many fonts
// stay bounded, and threads drawing in the same fonts into their own windows do not meet.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "graphics/window/recent_fonts.h"
#include "platform/text/font_cache.h"
#include "platform/text/machine_font.h"
#include "support/graphics/library_fixture.h"
#include "support/programs/process_usage.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

struct Choice {
  const char* family;
  int height;
  int style;
  bool set() const { return set_font(family, height, style); }
};

std::vector<raster::Pixel> pixels_of(const raster::Page& page) {
  const raster::Bitmap& b = page.bitmap();
  return {b.data(), b.data() + static_cast<std::size_t>(b.width()) * b.height()};
}

text::FontCache::Counts cache_counts() {
  return text::FontCache::process().counts();
}

class FontSwitchTest : public LibraryTest {
 protected:
  void SetUp() override {
    set_text_encoding(TEXT_UTF8);
    open_graph_window(kWidth, kHeight, "fonts", 0, 0, false, false);
  }
  void TearDown() override {
    set_text_encoding(TEXT_WINDOWS_1252);
    LibraryTest::TearDown();
  }
  static constexpr int kWidth = 240;
  static constexpr int kHeight = 80;
};

// A font chosen again is the very font of the first time (from the window's recent fonts, or
// from the process's cache once the window has been through more than it keeps) and draws the
// same pixels.
TEST_F(FontSwitchTest, AFontChosenAgainIsTheOneOfTheFirstTimeAndDrawsTheSame) {
  struct Case {
    Choice first;
    Choice other;
    const char* text;
  };
  const Case cases[] = {
      {{"DejaVu Sans", 16, FONT_REGULAR}, {"DejaVu Serif", 16, FONT_BOLD}, "Score 1024"},
      {{"DejaVu Serif", 22, FONT_ITALIC}, {"DejaVu Serif", 23, FONT_ITALIC}, "Quid, jig?"},
      {{"monospace", 13, FONT_BOLD}, {"monospace", 13, FONT_REGULAR}, "x = 1;"},
      // A character from a fallback face.
      {{"DejaVu Sans", 20, FONT_REGULAR}, {"DejaVu Sans", 18, FONT_REGULAR}, "a\xF0\x9D\x90\x80z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto draw = [&c] {
      clear_window();
      draw_text_at(10, 10, c.text);
      return pixels_of(page(0));
    };
    ASSERT_TRUE(c.first.set());
    const raster::Typeface* font = page(0).font().typeface.get();
    const std::vector<raster::Pixel> first = draw();

    ASSERT_TRUE(c.other.set());
    ASSERT_NE(draw(), first);  // the other font draws otherwise

    text::FontCache::Counts before = cache_counts();
    ASSERT_TRUE(c.first.set());
    EXPECT_EQ(page(0).font().typeface.get(), font);
    EXPECT_EQ(cache_counts().opened, before.opened);
    EXPECT_EQ(draw(), first);
    EXPECT_EQ(draw(), first);  // again, from the string's cached box

    // Through more fonts than the window keeps: the first comes back from the process's cache.
    for (int height = 40; height < 46; ++height) {
      ASSERT_TRUE(set_font("DejaVu Sans Mono", height, FONT_REGULAR));
    }
    before = cache_counts();
    ASSERT_TRUE(c.first.set());
    EXPECT_EQ(cache_counts().reused, before.reused + 1);
    EXPECT_EQ(cache_counts().opened, before.opened);
    EXPECT_EQ(page(0).font().typeface.get(), font);
    EXPECT_EQ(draw(), first);
  }
}

// Between the built-in font and a font of the machine, and after reset_drawing_state: each call
// leaves the font it asks for on every page.
TEST_F(FontSwitchTest, SwitchesWithTheBuiltInFontAndResetsLeaveTheFontAskedFor) {
  const Choice machine{"DejaVu Serif", 21, FONT_REGULAR};
  ASSERT_TRUE(machine.set());
  // Not held here: a font the test held would not go back to the cache.
  const raster::Typeface* font = page(0).font().typeface.get();
  const auto pages_hold = [](const raster::Typeface* typeface, int height) {
    for (int p = 0; p < 4; ++p) {
      if (page(p).font().typeface.get() != typeface || page(p).font().line_height() != height) {
        return false;
      }
    }
    return text_height("x") == height;
  };
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(set_font(nullptr, 32, FONT_REGULAR));
    EXPECT_TRUE(pages_hold(nullptr, 32));
    ASSERT_TRUE(machine.set());
    EXPECT_TRUE(pages_hold(font, 21));
    reset_drawing_state();
    EXPECT_TRUE(pages_hold(nullptr, 16));
    ASSERT_TRUE(machine.set());
    EXPECT_TRUE(pages_hold(font, 21));
  }
}

// A window's fonts, those on its pages and those it keeps, go back to the process's cache when
// it closes.
TEST_F(FontSwitchTest, AClosedWindowLetsItsFontsGo) {
  const std::size_t in_use = cache_counts().in_use;
  const int id = open_graph_window(100, 40, "more fonts", 0, 0, false, false);
  for (int height = 30; height < 33; ++height) {
    ASSERT_TRUE(set_font("DejaVu Sans Mono", height, FONT_REGULAR));
  }
  EXPECT_EQ(cache_counts().in_use, in_use + 3);
  close_graph_window(id);
  EXPECT_TRUE(eventually([&] { return cache_counts().in_use == in_use; }));
}

TEST_F(FontSwitchTest, AWindowAskedForTheFontItHasKeepsIt) {
  const Choice choice{"DejaVu Sans", 19, FONT_BOLD};
  ASSERT_TRUE(choice.set());
  const std::shared_ptr<raster::Typeface> font = page(0).font().typeface;
  const text::FontCache::Counts before = cache_counts();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(choice.set());
  for (int p = 0; p < 4; ++p) EXPECT_EQ(page(p).font().typeface, font);
  EXPECT_EQ(cache_counts().opened, before.opened);
  EXPECT_EQ(cache_counts().in_use, before.in_use);
  // A request that differs in anything is another font.
  for (const Choice& other : {Choice{"DejaVu Sans", 18, FONT_BOLD},
                              {"DejaVu Sans", 19, 0},
                              Choice{"DejaVu Serif", 19, FONT_BOLD}}) {
    ASSERT_TRUE(choice.set());
    ASSERT_TRUE(other.set());
    EXPECT_NE(page(0).font().typeface, font);
    EXPECT_EQ(text_height("x"), other.height);
  }
  // Refused requests leave the font as it was.
  EXPECT_FALSE(set_font("No Such Family", 19, FONT_BOLD));
  EXPECT_FALSE(set_font("No Such Family", 19, FONT_BOLD));
  EXPECT_EQ(text_height("x"), 19);
}

// Hundreds of fonts, one after another: each has its height and its width, and the faces open
// (each maps its file once) stay within what the window holds and what the cache keeps.
TEST_F(FontSwitchTest, ManyFontsStayBounded) {
  std::string reason;
  const std::shared_ptr<text::MachineFont> probe =
      text::MachineFont::open("DejaVu Sans", 16, text::kRegular, reason);
  ASSERT_TRUE(probe) << reason;
  const std::string path = probe->file().path;
  const std::size_t base = mappings_of(path);
  ASSERT_GT(base, 0u);  // the count sees the probe's face
  for (int height = 5; height <= 260; ++height) {
    SCOPED_TRACE(height);
    ASSERT_TRUE(set_font("DejaVu Sans", height, FONT_REGULAR));
    EXPECT_EQ(text_height("Wavy"), height);
    const std::shared_ptr<text::MachineFont> alone =
        text::MachineFont::open("DejaVu Sans", height, text::kRegular, reason);
    ASSERT_TRUE(alone) << reason;
    EXPECT_EQ(text_width("Wavy"), alone->width("Wavy", raster::TextEncoding::utf8));
    draw_text_at(0, 0, "Wavy");
    EXPECT_LE(cache_counts().idle, text::FontCache::kIdleFonts);
    // The probe, the one just opened alone, the window's, those it keeps to switch back to and
    // those the cache keeps.
    EXPECT_LE(mappings_of(path),
              base + 2 + RecentFonts<kPageCount>::kFonts + text::FontCache::kIdleFonts);
  }
}

// Two threads, each with a window of its own, draw a line in each of the same six fonts, more
// than a window keeps: the fonts their windows let go go back to the process's cache and either
// thread takes them from there. Each window shows exactly what one thread alone draws. Run under
// the thread sanitizer too.
TEST_F(FontSwitchTest, TwoThreadsDrawInTheSameFontsIntoTheirOwnWindows) {
  constexpr int kFonts = 6;
  static_assert(kFonts > RecentFonts<kPageCount>::kFonts);
  const auto frame = [] {
    bool ok = true;
    for (int f = 0; f < kFonts; ++f) {
      ok = set_font(f % 2 == 0 ? "DejaVu Sans" : "DejaVu Serif", 14 + f, f % 3) && ok;
      draw_text_at(5, 20 * f, "Score: 1024 \xF0\x9D\x90\x80");
    }
    return ok;
  };
  constexpr int kWide = 200;
  constexpr int kHigh = 20 * kFonts;
  ASSERT_GE(open_graph_window(kWide, kHigh, "alone", 0, 0, false, false), 0);
  ASSERT_TRUE(frame());
  const std::vector<raster::Pixel> expected = pixels_of(page(0));
  const std::uint64_t reused = cache_counts().reused;

  constexpr int kRounds = 60;
  std::array<int, 2> ids{-1, -1};
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&, t] {
      ids[t] = open_graph_window(kWide, kHigh, "thread", 0, 0, false, false);
      if (ids[t] < 0) {
        ++failed;
        return;
      }
      for (int round = 0; round < kRounds; ++round) {
        if (!frame()) ++failed;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failed.load(), 0);
  EXPECT_GT(cache_counts().reused, reused + kRounds);  // the fonts went through the cache
  for (const int id : ids) {
    ASSERT_TRUE(select_window(id));
    EXPECT_EQ(pixels_of(page(0)), expected) << "window " << id;
  }
}

}  // namespace
}  // namespace vesk::test
