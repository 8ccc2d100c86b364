// The fonts kept for reuse: a font asked for again comes back as it was and draws the same, each
// holder has one of its own, fonts pass between threads safely, and what is kept is bounded.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/raster/page.h"
#include "platform/text/font_cache.h"
#include "platform/text/machine_font.h"
#include "support/programs/process_usage.h"

namespace vesk::text {
namespace {

using raster::Page;
using raster::Pixel;
using raster::TextEncoding;

struct Request {
  const char* family;
  int height;
  int style;
};

// What a font draws of a string: white on black on a page with a margin of 3 pixels.
struct Drawing {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;
  friend bool operator==(const Drawing&, const Drawing&) = default;
};

Drawing draw(const std::shared_ptr<raster::Typeface>& font, const std::string& utf8) {
  Drawing out;
  out.width = static_cast<int>(font->width(utf8, TextEncoding::utf8)) + 6;
  out.height = font->line_height() + 6;
  Page page(out.width, out.height);
  page.bitmap().fill(0x123456);
  page.select_font(raster::Font{nullptr, 0, 1, font});
  page.set_text_color(0xFFFFFF);
  page.set_background_color(0x000000);
  page.text_out({3, 3}, utf8, TextEncoding::utf8);
  out.pixels.assign(page.bitmap().data(), page.bitmap().data() + out.width * out.height);
  return out;
}

std::shared_ptr<raster::Typeface> open(FontCache& cache, const Request& r) {
  std::string reason;
  std::shared_ptr<raster::Typeface> font = cache.open(r.family, r.height, r.style, reason);
  EXPECT_TRUE(font) << r.family << ": " << reason;
  return font;
}

// The same font opened on its own, not through a cache.
Drawing reference(const Request& r, const std::string& utf8) {
  std::string reason;
  const std::shared_ptr<raster::Typeface> font =
      MachineFont::open(r.family, r.height, r.style, reason);
  EXPECT_TRUE(font) << reason;
  return font ? draw(font, utf8) : Drawing{};
}

std::string file_of(const char* family, int style) {
  std::string reason;
  const std::optional<FontFile> file = find_font(family, style, reason);
  EXPECT_TRUE(file) << reason;
  return file ? file->path : std::string();
}

TEST(FontCache, AFontUsedBeforeComesBackAsItWasAndDrawsTheSame) {
  struct Case {
    Request request;
    const char* utf8;
  };
  const Case cases[] = {
      {{"DejaVu Sans", 16, kRegular}, "cosine"},
      {{"DejaVu Serif", 24, kBold | kItalic}, "Quid, jig?"},
      {{"DejaVu Sans Mono", 13, kRegular}, "x = 1;"},
      // U+1D400 comes from a fallback face, which the font keeps open too.
      {{"DejaVu Sans", 20, kRegular}, "a\xF0\x9D\x90\x80z AVA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    FontCache cache;
    std::shared_ptr<raster::Typeface> font = open(cache, c.request);
    ASSERT_TRUE(font);
    const Drawing first = draw(font, c.utf8);
    EXPECT_EQ(first, reference(c.request, c.utf8));
    const raster::Typeface* kept = font.get();
    font.reset();
    EXPECT_EQ(cache.counts().idle, 1u);
    EXPECT_EQ(cache.counts().in_use, 0u);

    font = open(cache, c.request);
    ASSERT_TRUE(font);
    EXPECT_EQ(font.get(), kept);
    EXPECT_EQ(cache.counts().reused, 1u);
    EXPECT_EQ(cache.counts().opened, 1u);
    // Drawn again from what the font kept (its layout, the string's cached box): the same.
    EXPECT_EQ(draw(font, c.utf8), first);
    EXPECT_EQ(draw(font, c.utf8), first);
  }
}

TEST(FontCache, OnlyTheSameFamilyHeightAndStyleTakeAFontBack) {
  FontCache cache;
  const Request asked{"DejaVu Sans", 16, kRegular};
  std::shared_ptr<raster::Typeface> font = open(cache, asked);
  const raster::Typeface* kept = font.get();
  font.reset();
  const Request others[] =
      {
          {"DejaVu Sans", 17, kRegular}, {"DejaVu Sans", 16, kBold},
          {"DejaVu Sans", 16, kItalic},  {"DejaVu Serif", 16, kRegular},
          {"dejavu sans", 16, kRegular},  // the same face, but asked for otherwise
      };
  std::vector<std::shared_ptr<raster::Typeface>> held;
  for (const Request& r : others) {
    SCOPED_TRACE(std::string(r.family) + " " + std::to_string(r.height));
    held.push_back(open(cache, r));
    ASSERT_TRUE(held.back());
    EXPECT_NE(held.back().get(), kept);
    EXPECT_EQ(held.back()->line_height(), r.height);
    EXPECT_EQ(draw(held.back(), "Wavy jig"), reference(r, "Wavy jig"));
  }
  EXPECT_EQ(cache.counts().opened, 1 + std::size(others));
  EXPECT_EQ(cache.counts().reused, 0u);
  EXPECT_EQ(open(cache, asked).get(), kept);
}

TEST(FontCache, HoldersAtOnceHaveFontsOfTheirOwn) {
  FontCache cache;
  const Request asked{"DejaVu Serif", 18, kRegular};
  std::shared_ptr<raster::Typeface> a = open(cache, asked);
  std::shared_ptr<raster::Typeface> b = open(cache, asked);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(cache.counts().in_use, 2u);
  // The pages of a window share one: it comes back when the last lets go.
  std::shared_ptr<raster::Typeface> page_copy = a;
  a.reset();
  EXPECT_EQ(cache.counts().in_use, 2u);
  EXPECT_EQ(cache.counts().idle, 0u);
  page_copy.reset();
  b.reset();
  EXPECT_EQ(cache.counts().in_use, 0u);
  EXPECT_EQ(cache.counts().idle, 2u);
  a = open(cache, asked);
  b = open(cache, asked);
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(cache.counts().reused, 2u);
  EXPECT_EQ(cache.counts().opened, 2u);
}

TEST(FontCache, TellsTheFontItGaveOutForARequest) {
  FontCache cache;
  const std::shared_ptr<raster::Typeface> font = open(cache, {"DejaVu Sans", 16, kBold});
  EXPECT_TRUE(FontCache::gave_out(font, "DejaVu Sans", 16, kBold));
  EXPECT_FALSE(FontCache::gave_out(font, "DejaVu Sans", 16, kRegular));
  EXPECT_FALSE(FontCache::gave_out(font, "DejaVu Sans", 15, kBold));
  EXPECT_FALSE(FontCache::gave_out(font, "DejaVu Serif", 16, kBold));
  std::string reason;
  const std::shared_ptr<raster::Typeface> own = MachineFont::open("DejaVu Sans", 16, kBold, reason);
  EXPECT_FALSE(FontCache::gave_out(own, "DejaVu Sans", 16, kBold));
  EXPECT_FALSE(FontCache::gave_out(nullptr, "DejaVu Sans", 16, kBold));
}

TEST(FontCache, AFamilyTheMachineLacksIsRefusedAndNothingIsKept) {
  FontCache cache;
  for (int i = 0; i < 2; ++i) {
    std::string reason;
    EXPECT_FALSE(cache.open("No Such Family", 16, kRegular, reason));
    EXPECT_NE(reason.find("not installed"), std::string::npos) << reason;
  }
  EXPECT_EQ(cache.counts().opened, 0u);
  EXPECT_EQ(cache.counts().in_use, 0u);
  EXPECT_EQ(cache.counts().idle, 0u);
}

// Fonts at ever new heights, some held: what waits is at most kIdleFonts, the faces open (each
// maps its file once) are those and the ones held, and every font draws as one opened alone.
TEST(FontCache, WhatIsKeptIsBoundedAndEveryFontDrawsRight) {
  const std::string path = file_of("DejaVu Sans", kRegular);
  const std::size_t before = test::mappings_of(path);
  FontCache cache;
  std::vector<std::shared_ptr<raster::Typeface>> held;
  constexpr int kFirst = 6;
  constexpr int kLast = 125;
  for (int height = kFirst; height <= kLast; ++height) {
    SCOPED_TRACE(height);
    const Request r{"DejaVu Sans", height, kRegular};
    std::shared_ptr<raster::Typeface> font = open(cache, r);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->line_height(), height);
    EXPECT_EQ(draw(font, "Wavy jig"), reference(r, "Wavy jig"));
    ASSERT_GT(test::mappings_of(path), before);  // the count sees the face
    if (height % 10 == 0) held.push_back(std::move(font));
    font.reset();
    const FontCache::Counts counts = cache.counts();
    EXPECT_LE(counts.idle, FontCache::kIdleFonts);
    EXPECT_EQ(counts.in_use, held.size());
    EXPECT_LE(test::mappings_of(path), before + FontCache::kIdleFonts + held.size());
  }
  EXPECT_EQ(cache.counts().idle, FontCache::kIdleFonts);
  // The fonts let go last wait; the first have been closed.
  const std::uint64_t opened = cache.counts().opened;
  for (int height = kLast; height > kLast - static_cast<int>(FontCache::kIdleFonts); --height) {
    if (height % 10 != 0) open(cache, {"DejaVu Sans", height, kRegular});
  }
  EXPECT_EQ(cache.counts().opened, opened);
  open(cache, {"DejaVu Sans", kFirst, kRegular});
  EXPECT_EQ(cache.counts().opened, opened + 1);
  held.clear();
  EXPECT_LE(test::mappings_of(path), before + FontCache::kIdleFonts);
}

TEST(FontCache, FontsOutliveTheirCache) {
  std::shared_ptr<raster::Typeface> font;
  {
    FontCache cache;
    font = open(cache, {"DejaVu Sans", 16, kRegular});
  }
  ASSERT_TRUE(font);
  EXPECT_EQ(draw(font, "cosine"), reference({"DejaVu Sans", 16, kRegular}, "cosine"));
  font.reset();  // comes back to the cache's state, which then goes
}

// Two threads switching between the same two fonts: a font one thread lets go, the other takes
// (run under the thread sanitizer too). Each drawing is what the font draws alone.
TEST(FontCache, FontsPassBetweenThreadsAndDrawTheSame) {
  FontCache cache;
  const Request fonts[] = {{"DejaVu Sans", 16, kRegular}, {"DejaVu Serif", 17, kBold}};
  const std::string text = "Score: 1024 \xF0\x9D\x90\x80";
  const Drawing expected[] = {reference(fonts[0], text), reference(fonts[1], text)};
  constexpr int kRounds = 150;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < kRounds; ++round) {
        const int which = round % 2;
        std::string reason;
        const std::shared_ptr<raster::Typeface> font =
            cache.open(fonts[which].family, fonts[which].height, fonts[which].style, reason);
        if (!font || !(draw(font, text) == expected[which])) ++wrong;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
  const FontCache::Counts counts = cache.counts();
  EXPECT_EQ(counts.in_use, 0u);
  // At most two threads held one font at a time: at most two of each were ever opened.
  EXPECT_LE(counts.opened, 4u);
  EXPECT_EQ(counts.opened + counts.reused, 2u * kRounds);
}

}  // namespace
}  // namespace vesk::text
