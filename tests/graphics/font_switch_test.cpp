// Switching between fonts used before, through the public calls: the font comes back from the
// cache and draws as the first time, a window keeps the font it is asked for again, many fonts
// stay bounded, and threads drawing in the same fonts into their own windows do not meet.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/text/font_cache.h"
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

TEST_F(FontSwitchTest, AFontChosenAgainDrawsWhatItDrewTheFirstTime) {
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
    ASSERT_TRUE(c.first.set());
    clear_window();
    draw_text_at(10, 10, c.text);
    const std::vector<raster::Pixel> first = pixels_of(page(0));

    ASSERT_TRUE(c.other.set());
    clear_window();
    draw_text_at(10, 10, c.text);
    ASSERT_NE(pixels_of(page(0)), first);  // the other font draws otherwise

    const text::FontCache::Counts before = cache_counts();
    ASSERT_TRUE(c.first.set());
    EXPECT_EQ(cache_counts().reused, before.reused + 1);  // the font of the first time
    EXPECT_EQ(cache_counts().opened, before.opened);
    clear_window();
    draw_text_at(10, 10, c.text);
    EXPECT_EQ(pixels_of(page(0)), first);
    clear_window();
    draw_text_at(10, 10, c.text);  // again, from the string's cached box
    EXPECT_EQ(pixels_of(page(0)), first);
  }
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
// (each maps its file once) stay within what the cache keeps and what the window holds.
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
    // The probe, the one just opened alone, the window's and those the cache keeps.
    EXPECT_LE(mappings_of(path), base + 2 + text::FontCache::kIdleFonts);
  }
}

// Two threads, each with a window of its own, switch between the same two fonts and draw: the
// fonts one lets go the other takes, and its window shows exactly what one thread alone draws.
// Run under the thread sanitizer too.
TEST_F(FontSwitchTest, TwoThreadsDrawInTheSameFontsIntoTheirOwnWindows) {
  const Choice fonts[] = {{"DejaVu Sans", 16, FONT_REGULAR}, {"DejaVu Serif", 17, FONT_BOLD}};
  const auto frame = [&fonts] {
    bool ok = fonts[0].set();
    draw_text_at(5, 5, "Score: 1024");
    ok = fonts[1].set() && ok;
    draw_text_at(5, 40, "Lives \xF0\x9D\x90\x80");
    return ok;
  };
  ASSERT_TRUE(frame());
  const std::vector<raster::Pixel> expected = pixels_of(page(0));

  constexpr int kRounds = 200;
  std::array<int, 2> ids{-1, -1};
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&, t] {
      ids[t] = open_graph_window(kWidth, kHeight, "thread", 0, 0, false, false);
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
  for (const int id : ids) {
    ASSERT_TRUE(select_window(id));
    EXPECT_EQ(pixels_of(page(0)), expected) << "window " << id;
  }
}

}  // namespace
}  // namespace vesk::test
