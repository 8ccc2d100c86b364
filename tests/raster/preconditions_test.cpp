// The promises the raster's internal calls ask of their callers are checked in debug builds:
// breaking one stops the program at the broken promise rather than writing past a bitmap or
// reading a table that is not there. Release builds leave the checks out.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/raster/dash.h"
#include "platform/raster/ellipse.h"
#include "platform/raster/fill.h"
#include "platform/raster/glyph_cache.h"
#include "platform/raster/line.h"
#include "platform/raster/span_painter.h"

namespace vesk::raster {
namespace {

struct BrokenPromise {
  const char* name;
  std::function<void()> call;
};

DashArray dashes(int dash, int gap) {
  DashArray d;
  d.entries = {dash, gap};
  return d;
}

TEST(Preconditions, EachBrokenPromiseStopsADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are compiled out of this build type";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const BrokenPromise cases[] = {
      {"solid fill past the right edge",
       [] {
         Bitmap b(8, 8);
         fill_solid(b, {4, 0, 9, 8}, 0xFFFFFF);
       }},
      {"solid fill above the top",
       [] {
         Bitmap b(8, 8);
         fill_solid(b, {0, -1, 8, 4}, 0xFFFFFF);
       }},
      {"tiled fill below the bottom",
       [] {
         Bitmap b(8, 8);
         fill_tiled(b, {0, 4, 8, 9}, hatch_tile(Hatch::cross, 0xFFFFFF, 0));
       }},
      {"dash runs of a solid pattern", [] { DashRuns runs(DashPattern(DashArray{}, 1), 0); }},
      {"thin line with a pattern built for width 3",
       [] {
         Bitmap b(8, 8);
         draw_thin_line(b, b.bounds(), {0, 0}, {7, 7}, 0xFFFFFF, DashPattern(dashes(3, 4), 3));
       }},
      {"thin line drawable larger than its bitmap",
       [] {
         Bitmap b(8, 8);
         draw_thin_line(b, {0, 0, 9, 8}, {0, 0}, {7, 7}, 0xFFFFFF, DashPattern(dashes(3, 4), 1));
       }},
      {"wide line with a pattern built for width 1",
       [] {
         Bitmap b(8, 8);
         draw_wide_line(b, b.bounds(), {0, 0}, {7, 7}, 3, 0xFFFFFF, DashPattern(dashes(3, 4), 1));
       }},
      {"ellipse with a negative radius", [] { EllipseShape shape(-1, 4); }},
      {"span past the right edge",
       [] {
         Bitmap b(8, 8);
         SpanPainter(0xFFFFFF).paint(b, 0, 4, 8);
       }},
      {"span on a row below the bitmap",
       [] {
         Bitmap b(8, 8);
         SpanPainter(0xFFFFFF).paint(b, 8, 0, 3);
       }},
      {"glyphs of a font without a table",
       [] {
         GlyphCache cache;
         cache.use(Font{}, 0xFFFFFF, 0);
       }},
  };
  for (const BrokenPromise& c : cases) EXPECT_DEATH(c.call(), "Assertion") << c.name;
#endif
}

// The same calls with their promises kept run through: the checks stop only broken ones.
TEST(Preconditions, KeptPromisesRunThrough) {
  Bitmap b(8, 8);
  fill_solid(b, {0, 0, 8, 8}, 0x010203);
  fill_solid(b, {5, 5, 5, 9}, 0xFFFFFF);  // empty: nothing to write, wherever it lies
  fill_tiled(b, {0, 4, 8, 8}, hatch_tile(Hatch::cross, 0xFFFFFF, 0));
  draw_thin_line(b, b.bounds(), {0, 0}, {7, 7}, 0xFFFFFF, DashPattern(dashes(3, 4), 1));
  draw_wide_line(b, b.bounds(), {0, 0}, {7, 7}, 3, 0xFFFFFF, DashPattern(dashes(3, 4), 3));
  SpanPainter(0x0000FF).paint(b, 7, 0, 7);
  SpanPainter(0x0000FF).paint(b, 9, 3, 2);  // an empty run
  EXPECT_EQ(b.at(0, 7), 0x0000FFu);
  EXPECT_EQ(b.at(7, 0), 0x010203u);
  EXPECT_EQ(EllipseShape(0, 0).half_width(0), 0);
  GlyphCache cache;
  cache.use(Font::system(), 0xFFFFFF, 0);
  EXPECT_NE(cache.glyph('A'), nullptr);
}

}  // namespace
}  // namespace vesk::raster
