/*
 * Checks copy_block and stretch_block against plain models that work out each destination pixel on
 * its own. A test usually runs the operation on a destination of one marker colour, then passes
 * the result, a picture of the destination as it was, and the same arguments to expect_copy or
 * expect_stretch. These walk the whole destination, so a stray write outside the target fails just
 * as a wrong pixel inside does. When source and destination are one bitmap, a copy made beforehand
 * serves the model as both. A few pixels are also checked by hand, so that the tests do not rest
 * on the models alone.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/raster/bitmap.h"

namespace vesk::raster {
namespace {

// Must not occur in a source: the largest numbered() bitmap here is 10 x 10 and ends at 1 + 9 +
// 900 = 910, far below this value.
constexpr Pixel kUntouched = 0xABCDEF;

// Every pixel different: 1 + x + 100 y.
Bitmap numbered(int w, int h) {
  // The values stay distinct only up to a width of 100, where x would run into the next row's
  // hundreds. Pixel (3, 2) is 204, so a failure message tells where a pixel came from.
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.set(x, y, static_cast<Pixel>(1 + x + 100 * y));
  return b;
}

Bitmap filled(int w, int h, Pixel p) {
  Bitmap b(w, h);
  b.fill(p);
  return b;
}

// What copy_block must leave: dst pixel (x, y) takes source (x - at.x + r.left, ...) when that
// lies in src and in r, and (x, y) in clip; all in 64 bits.
void expect_copy(const Bitmap& got, const Bitmap& before, Point at, const Bitmap& src, Rect r,
                 Rect clip) {
  for (int y = 0; y < got.height(); ++y) {
    for (int x = 0; x < got.width(); ++x) {
      // With at = (10, 1) and r = {2, 3, 5, 6}, destination (12, 3) takes source (12 - 10 + 2, 3 -
      // 1 + 3) = (4, 5). Widening comes first because x - INT_MIN does not fit in an int.
      const std::int64_t sx = std::int64_t{x} - at.x + r.left;
      const std::int64_t sy = std::int64_t{y} - at.y + r.top;
      // The rectangle and the source are tested separately, since r may reach beyond the bitmap.
      // Once this holds, the casts to int below lose nothing.
      const bool copied = sx >= r.left && sx < r.right && sy >= r.top && sy < r.bottom && sx >= 0 &&
                          sx < src.width() && sy >= 0 && sy < src.height() && clip.contains({x, y});
      const Pixel want =
          copied ? src.at(static_cast<int>(sx), static_cast<int>(sy)) : before.at(x, y);
      ASSERT_EQ(got.at(x, y), want) << "at " << Point{x, y};
    }
  }
}

TEST(CopyBlock, CopiesRectangleToPoint) {
  const Bitmap src = numbered(8, 8);
  Bitmap dst = filled(16, 8, kUntouched);
  // The 3 x 3 rectangle lands on columns 10 to 12 and rows 1 to 3, so (13, 1) and (10, 4) are the
  // first pixels past its right and bottom edges.
  copy_block(dst, {10, 1}, src, {2, 3, 5, 6});
  EXPECT_EQ(dst.at(10, 1), src.at(2, 3));
  EXPECT_EQ(dst.at(12, 3), src.at(4, 5));
  EXPECT_EQ(dst.at(13, 1), kUntouched);
  EXPECT_EQ(dst.at(10, 4), kUntouched);
  expect_copy(dst, filled(16, 8, kUntouched), {10, 1}, src, {2, 3, 5, 6}, dst.bounds());
}

TEST(CopyBlock, ClipsBothSides) {
  struct Case {
    Point at;
    Rect rect;
    // Left empty, the case goes through the overload without a clip.
    std::optional<Rect> clip;
  };
  constexpr int kMin = INT_MIN, kMax = INT_MAX;
  // The extreme values are chosen so that offsets overflow an int although the result may be
  // ordinary: at (kMin + 5, kMin + 2) with a rectangle from kMin, the source's (0, 0) lands at (5,
  // 2) and the whole 8 x 8 source is visible.
  const std::vector<Case> cases = {
      {{-3, -2}, {0, 0, 8, 8}, std::nullopt},                  // lands partly above and left
      {{12, 5}, {0, 0, 8, 8}, std::nullopt},                   // partly beyond right and bottom
      {{1, 1}, {-4, -3, 20, 20}, std::nullopt},                // source rectangle beyond its bitmap
      {{1, 1}, {-4, -3, 20, 20}, Rect{3, 2, 9, 6}},            // and a destination clip
      {{0, 0}, {5, 5, 2, 2}, std::nullopt},                    // inverted: nothing
      {{kMin, kMin}, {kMin, kMin, kMax, kMax}, std::nullopt},  // source (0, 0) lands at (0, 0)
      {{kMax, kMax}, {kMin, kMin, kMax, kMax}, std::nullopt},  // lands beyond the int range
      {{kMin + 5, kMin + 2}, {kMin, kMin, kMax, kMax}, Rect{kMin, kMin, kMax, kMax}},
      {{kMax - 2, 0}, {kMax - 4, 0, kMax, 8}, std::nullopt},  // nothing in the source
      {{3, 3}, {0, 0, 8, 8}, Rect{kMax, kMax, kMin, kMin}},   // inverted clip
  };
  const Bitmap src = numbered(8, 8);
  for (std::size_t n = 0; n < cases.size(); ++n) {
    const Case& c = cases[n];
    SCOPED_TRACE(::testing::Message() << "case " << n << ": at " << c.at << ", " << c.rect);
    Bitmap dst = filled(16, 10, kUntouched);
    if (c.clip) {
      copy_block(dst, c.at, src, c.rect, *c.clip);
    } else {
      copy_block(dst, c.at, src, c.rect);
    }
    expect_copy(dst, filled(16, 10, kUntouched), c.at, src, c.rect,
                c.clip ? dst.bounds().intersected(*c.clip) : dst.bounds());
  }
}

// Within one bitmap, overlapping moves in every direction read the pixels as they were.
TEST(CopyBlock, OverlappingWithinOneBitmap) {
  // The 7 x 7 block at (1, 1) moves right and down, straight down, left and up, right and up, and
  // left. Moving to (1, 3), row 1 lands on row 3, which has itself still to be copied to row 5, so
  // no single order of copying suits all the moves.
  for (const Point at : {Point{3, 2}, Point{1, 3}, Point{0, 0}, Point{2, 0}, Point{0, 1}}) {
    SCOPED_TRACE(::testing::Message() << "to " << at);
    Bitmap b = numbered(10, 10);
    // The model must read from this copy, as b no longer holds its old pixels after the call.
    const Bitmap before = b;
    copy_block(b, at, b, {1, 1, 8, 8});
    expect_copy(b, before, at, before, {1, 1, 8, 8}, b.bounds());
  }
}

// Destination pixel (i, j) of a w' x h' rectangle shows source pixel
// (floor((i + 1/2) w / w'), floor((j + 1/2) h / h')).
void expect_stretch(const Bitmap& got, const Bitmap& before, Rect r, const Bitmap& src) {
  // The __extension__ keeps pedantic builds from warning about the non-standard 128-bit type.
  __extension__ typedef __int128 Wide;
  for (int y = 0; y < got.height(); ++y) {
    for (int x = 0; x < got.width(); ++x) {
      Pixel want = before.at(x, y);
      if (r.contains({x, y})) {
        const Wide i = std::int64_t{x} - r.left, j = std::int64_t{y} - r.top;
        // Doubling both sides removes the half: for 4 source pixels on 3, i = 1 gives 3 * 4 / 6 =
        // 2. Inside r, i is not negative and the width not zero, so the division rounds down and
        // the result stays below the source's width.
        const auto sx = static_cast<int>((2 * i + 1) * src.width() / (2 * Wide{r.width()}));
        const auto sy = static_cast<int>((2 * j + 1) * src.height() / (2 * Wide{r.height()}));
        want = src.at(sx, sy);
      }
      ASSERT_EQ(got.at(x, y), want) << "at " << Point{x, y};
    }
  }
}

TEST(StretchBlock, WholeFactorsGiveSquareBlocks) {
  const Bitmap src = numbered(2, 2);
  Bitmap dst = filled(8, 8, kUntouched);
  // Six pixels for two make a factor of 3: columns 1 to 3 show source column 0, columns 4 to 6
  // show column 1.
  stretch_block(dst, {1, 1, 7, 7}, src);
  for (int y = 1; y < 7; ++y)
    for (int x = 1; x < 7; ++x)
      EXPECT_EQ(dst.at(x, y), src.at((x - 1) / 3, (y - 1) / 3)) << x << "," << y;
  EXPECT_EQ(dst.at(0, 0), kUntouched);
  EXPECT_EQ(dst.at(7, 7), kUntouched);
}

TEST(StretchBlock, ShrinkSamplesPixelCentres) {
  const Bitmap src = numbered(4, 1);
  Bitmap dst = filled(3, 1, kUntouched);
  // Source pixel 1 holds no centre and is dropped; it is not mixed into its neighbours.
  stretch_block(dst, {0, 0, 3, 1}, src);
  EXPECT_EQ(dst.at(0, 0), src.at(0, 0));  // (0.5) 4 / 3 = 0.67
  EXPECT_EQ(dst.at(1, 0), src.at(2, 0));  // (1.5) 4 / 3 = 2
  EXPECT_EQ(dst.at(2, 0), src.at(3, 0));  // (2.5) 4 / 3 = 3.33
}

TEST(StretchBlock, AnyRectangleClippedToDestination) {
  constexpr int kMin = INT_MIN, kMax = INT_MAX;
  const Bitmap src = numbered(7, 5);
  // Over the full int range each source pixel covers far more than the destination, so all of it
  // shows source (3, 2), the value 204. The last two rectangles are empty and inverted, and must
  // leave the destination alone.
  for (const Rect r : {Rect{-3, -2, 9, 14}, Rect{2, 3, 5, 4}, Rect{5, 1, 12, 30},
                       Rect{kMin, kMin, kMax, kMax}, Rect{kMin, -5, 7, kMax},
                       Rect{-20, kMin + 7, kMax - 3, 20}, Rect{4, 4, 4, 9}, Rect{9, 9, 2, 2}}) {
    SCOPED_TRACE(::testing::Message() << r);
    Bitmap dst = filled(12, 10, kUntouched);
    stretch_block(dst, r, src);
    expect_stretch(dst, filled(12, 10, kUntouched), r, src);
  }
}

TEST(StretchBlock, IntoItself) {
  Bitmap b = numbered(6, 6);
  const Bitmap before = b;
  // Only the top left 3 x 3 pixels show, doubled. Pixel (2, 0) needs source (1, 0), which itself
  // receives (0, 0), so writing in place from the left would read a changed pixel.
  stretch_block(b, {0, 0, 12, 12}, b);
  expect_stretch(b, before, {0, 0, 12, 12}, before);
}

TEST(StretchBlock, EmptySourceDrawsNothing) {
  Bitmap dst = filled(4, 4, kUntouched);
  // Checked without expect_stretch, which would have to read a pixel from a source that has none.
  // The target covers (1, 1), so any drawing would show there.
  stretch_block(dst, {0, 0, 4, 4}, Bitmap{});
  stretch_block(dst, {0, 0, 4, 4}, Bitmap(0, 5));
  EXPECT_EQ(dst.at(1, 1), kUntouched);
}

}  // namespace
}  // namespace vesk::raster
