// Pixels and blocks of pixels: reading, writing with each operation, clipping, far corners.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/raster/shapes.h"

namespace vesk::raster {
namespace {

// Blocks are bytes; these tests keep them in aligned colours and pass their bytes.
unsigned char* bytes(std::vector<ColorRef>& v) {
  // The pointer goes into the vector's own storage, so it holds only until the vector is resized
  // or destroyed.
  return reinterpret_cast<unsigned char*>(v.data());
}

// A page whose pixels all differ: 0x00RRGGBB built from the position.
Page numbered_page(int w, int h) {
  // The same size gives the same pixels each time, so tests call this again for an untouched copy
  // to compare with. Pixel (0, 0) is 0x10203 + 7 * 0x40506 = 0x1D252D; starting at x + 1 and y + 7
  // keeps the small pages used here free of 0, which is what reads outside the page give.
  Page page(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      page.bitmap().set(x, y, static_cast<Pixel>(0x10203 * (x + 1) + 0x40506 * (y + 7)) & 0xFFFFFF);
  return page;
}

TEST(Pixels, PutAndGetInLogicalCoordinatesAsColors) {
  Page page(10, 10);
  page.set_origin({2, 3});
  put_pixel(page, {1, 1}, 0x123456);  // 0x00BBGGRR
  // Logical (1, 1) plus the origin (2, 3) is window (3, 4). The ColorRef has red 0x56 in its low
  // byte, and the pixel holds red in its high one, so the bytes come out reversed.
  EXPECT_EQ(page.bitmap().at(3, 4), 0x563412u);
  EXPECT_EQ(get_pixel(page, {1, 1}), 0x123456u);
  // This is window (0, 0), on the page but not painted, so the 0 here is the pixel's own value.
  EXPECT_EQ(get_pixel(page, {-2, -3}), 0u);
  EXPECT_EQ(get_pixel(page, {INT_MAX, INT_MIN}), 0u);  // outside reads as 0
  put_pixel(page, {1, 2}, 0xFF123456);                 // the top byte is dropped
  EXPECT_EQ(page.bitmap().at(3, 5), 0x563412u);
}

TEST(Pixels, PutPixelKeepsToTheClip) {
  Page page(10, 10);
  page.set_clip(Rect{2, 2, 5, 5});
  // The first four points lie just outside the left, right, top and bottom edges. Points at 5 are
  // already out because right and bottom are exclusive; (4, 4) below is the last pixel inside.
  for (Point p : {Point{1, 3}, Point{5, 3}, Point{3, 1}, Point{3, 5}, Point{INT_MAX, 3},
                  Point{INT_MIN, INT_MIN}}) {
    put_pixel(page, p, 0xFFFFFF);
  }
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(page.bitmap().at(x, y), 0u);
  put_pixel(page, {4, 4}, 0xFFFFFF);
  EXPECT_EQ(page.bitmap().at(4, 4), 0xFFFFFFu);
}

TEST(ImageBlock, RoundTripsWithEachOperation) {
  // The expected result is worked out on ColorRefs although the page stores pixels. That is sound
  // because the operations are bitwise and the two formats differ only in byte order. The inverted
  // copy is masked to 24 bits, as the top byte holds no colour.
  struct Case {
    BlockOp op;
    ColorRef (*combine)(ColorRef dst, ColorRef src);
  };
  const Case cases[] = {
      {BlockOp::copy, [](ColorRef, ColorRef s) { return s; }},
      {BlockOp::exclusive_or, [](ColorRef d, ColorRef s) { return d ^ s; }},
      {BlockOp::inclusive_or, [](ColorRef d, ColorRef s) { return d | s; }},
      {BlockOp::intersect, [](ColorRef d, ColorRef s) { return d & s; }},
      {BlockOp::inverted_copy, [](ColorRef, ColorRef s) { return ~s & 0xFFFFFFu; }},
  };
  for (const Case& c : cases) {
    Page source = numbered_page(16, 12);
    std::vector<ColorRef> block(5 * 4);
    // The block is row after row with no padding, so the pixel at column x, row y is entry y * 5 +
    // x.
    get_block(source, {3, 2}, 5, 4, bytes(block));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x)
        ASSERT_EQ(block[static_cast<std::size_t>(y * 5 + x)],
                  colorref_from_pixel(source.bitmap().at(3 + x, 2 + y)));

    Page target = numbered_page(16, 12);
    const Page before = numbered_page(16, 12);
    // The target place differs from the source place (3, 2). With equal places old and new colours
    // would match, and copy, OR and AND would all give the same picture.
    put_block(target, {9, 6}, 5, 4, bytes(block), c.op);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        const ColorRef old = colorref_from_pixel(before.bitmap().at(x, y));
        ColorRef want = old;
        if (x >= 9 && x < 14 && y >= 6 && y < 10)
          want = c.combine(old, block[static_cast<std::size_t>((y - 6) * 5 + (x - 9))]);
        ASSERT_EQ(colorref_from_pixel(target.bitmap().at(x, y)), want)
            << static_cast<int>(c.op) << " at " << x << ", " << y;
      }
  }
  // XOR twice gives the page back.
  Page page = numbered_page(8, 8);
  std::vector<ColorRef> block(3 * 3, 0xA5A5A5);
  // d ^ s ^ s is d, so the second call must undo the first exactly.
  put_block(page, {2, 2}, 3, 3, bytes(block), BlockOp::exclusive_or);
  put_block(page, {2, 2}, 3, 3, bytes(block), BlockOp::exclusive_or);
  const Page fresh = numbered_page(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(page.bitmap().at(x, y), fresh.bitmap().at(x, y));
}

// Blocks partly and wholly off the bitmap, through an origin, out to the ends of int: every
// pixel is the page's where it lies on the bitmap and 0 elsewhere, and nothing past the block's
// last byte is written.
TEST(ImageBlock, ReadsAreasOffThePage) {
  struct Case {
    const char* name;
    Point origin;
    Point at;  // logical
    // 64 bits wide, as are the row and column counters below, so that position plus offset can
    // pass the ends of int.
    std::int64_t width, height;
  };
  // The page is 7 by 6. Origin and position are added before the bounds apply: "origin far left"
  // starts at -1000 + 1001 = column 1, on the page, and "INT_MAX minus origin" starts at INT_MAX +
  // INT_MIN = -1, so its first row and column read 0 and the other 3 by 3 pixels are the page's.
  const Case cases[] = {
      {"inside", {0, 0}, {2, 1}, 4, 3},
      {"whole page and around it", {0, 0}, {-3, -2}, 13, 11},
      {"off the left edge", {0, 0}, {-4, 2}, 6, 2},
      {"off the right edge", {0, 0}, {5, 0}, 9, 7},
      {"off the top", {0, 0}, {1, -5}, 3, 7},
      {"off the bottom", {0, 0}, {0, 4}, 7, 9},
      {"wholly left", {0, 0}, {-20, 1}, 5, 3},
      {"wholly right", {0, 0}, {7, 1}, 5, 3},
      {"wholly above", {0, 0}, {0, -9}, 7, 9},
      {"wholly below", {0, 0}, {-2, 6}, 10, 4},
      {"through the origin", {3, 2}, {-5, -4}, 6, 5},
      {"origin far left", {-1000, 0}, {1001, 1}, 4, 4},
      {"long row", {0, 0}, {-100000, 3}, 200000, 1},
      {"tall column", {0, 0}, {4, -5000}, 1, 10000},
      {"at INT_MIN", {0, 0}, {INT_MIN, INT_MIN}, 5, 5},
      {"at INT_MAX", {0, 0}, {INT_MAX, INT_MAX}, 5, 5},
      {"INT_MIN plus origin", {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, 4, 4},  // from (-1, -1)
      {"INT_MAX minus origin", {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, 4, 4},
      {"INT_MAX with the origin", {5, 0}, {INT_MAX, 2}, 3, 2},
  };
  const Page fresh = numbered_page(7, 6);
  // Its top byte is not zero, so it can be neither a page colour nor the 0 of an outside pixel. An
  // entry left unwritten therefore shows up as wrong.
  constexpr ColorRef kUntouched = 0xA5A5A5A5;
  for (const Case& c : cases) {
    Page page = numbered_page(7, 6);
    page.set_origin(c.origin);
    const auto count = static_cast<std::size_t>(c.width * c.height);
    // One extra entry behind the block acts as a guard and must keep its value.
    std::vector<ColorRef> block(count + 1, kUntouched);
    get_block(page, c.at, c.width, c.height, bytes(block));
    std::size_t wrong = 0;
    for (std::int64_t row = 0; row < c.height; ++row) {
      const std::int64_t y = std::int64_t{c.at.y} + c.origin.y + row;
      for (std::int64_t col = 0; col < c.width; ++col) {
        const std::int64_t x = std::int64_t{c.at.x} + c.origin.x + col;
        const bool on = x >= 0 && x < 7 && y >= 0 && y < 6;
        const ColorRef want =
            on ? colorref_from_pixel(fresh.bitmap().at(static_cast<int>(x), static_cast<int>(y)))
               : 0u;
        const ColorRef got = block[static_cast<std::size_t>(row * c.width + col)];
        // The && stops before the increment when the pixel is right, so wrong counts each bad
        // pixel while only the first three are printed. Without that cap a failing "long row"
        // could print 200000 messages.
        if (got != want && wrong++ < 3)
          ADD_FAILURE() << c.name << ": " << col << ", " << row << " holds " << got;
      }
    }
    EXPECT_EQ(wrong, 0u) << c.name;
    EXPECT_EQ(block[count], kUntouched) << c.name << ": written past the block";
  }
}

TEST(ImageBlock, OutsideThePageReadsZeroAndWritesNothing) {
  Page page = numbered_page(6, 6);
  std::vector<ColorRef> block(4 * 4, 0xDEAD);
  get_block(page, {-2, 4}, 4, 4, bytes(block));  // half outside on two sides
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // The block covers columns -2 to 1 and rows 4 to 7 of a 6 by 6 page. It can only leave the
      // page on the left and at the bottom, so two comparisons are enough.
      const int px = x - 2, py = y + 4;
      const ColorRef want =
          (px >= 0 && py < 6) ? colorref_from_pixel(page.bitmap().at(px, py)) : 0u;
      EXPECT_EQ(block[static_cast<std::size_t>(y * 4 + x)], want) << x << ", " << y;
    }
  get_block(page, {INT_MAX, INT_MIN}, 4, 4, bytes(block));
  for (ColorRef c : block) EXPECT_EQ(c, 0u);

  Page target(10, 10);
  target.set_clip(Rect{2, 2, 6, 6});
  target.set_origin({1, 1});
  std::vector<ColorRef> white(8 * 8, 0xFFFFFF);
  // With the origin (1, 1) the first block covers window (-2, -2) to (5, 5). The last starts at
  // INT_MAX - 1 and its 8 columns run past the end of int; a wrapped sum must not bring it back
  // onto the page.
  for (Point at :
       {Point{-3, -3}, Point{INT_MAX, INT_MAX}, Point{INT_MIN, 0}, Point{INT_MAX - 2, 1}})
    put_block(target, at, 8, 8, bytes(white), BlockOp::copy);
  // Only the first reaches the clip, and only inside it: window (2, 2) to (5, 5) inclusive.
  int set = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool in = x >= 2 && x < 6 && y >= 2 && y < 5 + 1;
      EXPECT_EQ(target.bitmap().at(x, y), in ? 0xFFFFFFu : 0u) << x << ", " << y;
      set += in;
    }
  EXPECT_EQ(set, 16);
}

}  // namespace
}  // namespace vesk::raster
