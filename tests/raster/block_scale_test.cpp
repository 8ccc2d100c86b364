// Parts of blocks and blocks scaled: which source pixel lands where, each operation and blending
// by the transparency byte, the cut to the clip, far targets, and no pixel read outside the part.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/raster/shapes.h"

namespace vesk::raster {
namespace {

// A block of w x h pixels 0xTTBBGGRR, kept as aligned values and passed as bytes.
struct Block {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  const unsigned char* bytes() const {
    return reinterpret_cast<const unsigned char*>(pixels.data());
  }
};

// Every pixel differs: its colour says where it is (red = x, green = y, blue = 0x5A).
Block numbered_block(int w, int h) {
  Block b{w, h, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.pixels.push_back(0x5A0000u | static_cast<std::uint32_t>(y) << 8 |
                         static_cast<std::uint32_t>(x));
  return b;
}

// The bitmap pixel a block pixel's colour gives.
Pixel as_pixel(std::uint32_t v) {
  return (v & 0xFF) << 16 | (v & 0xFF00) | (v >> 16 & 0xFF);
}

constexpr Pixel kPage = 0x204060;

Page filled_page(int w, int h) {
  Page page(w, h);
  page.bitmap().fill(kPage);
  return page;
}

TEST(BlockPart, DrawsTheRectangleAtThePoint) {
  const Block sheet = numbered_block(12, 8);
  Page page = filled_page(20, 20);
  page.set_origin({3, 2});
  // Columns 4..7, rows 2..4 of the sheet, its corner at logical (1, 1) = window (4, 3).
  put_block_part(page, {1, 1}, sheet.bytes(), sheet.width, {4, 2, 8, 5}, BlockOp::copy);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 4 && x < 8 && y >= 3 && y < 6;
      const Pixel want = inside ? as_pixel(sheet.at(x - 4 + 4, y - 3 + 2)) : kPage;
      ASSERT_EQ(page.bitmap().at(x, y), want) << x << "," << y;
    }
}

TEST(BlockPart, CombinesByEachOperationAndBlendsByTransparency) {
  // One pixel of colour 0x00BBGGRR = 0x0F3CF0 with a transparency in its top byte.
  struct Case {
    const char* name;
    BlockOp op;
    std::uint32_t transparency;
    Pixel want;
  };
  const Pixel s = 0xF03C0F;  // the block colour as a bitmap pixel
  const Case cases[] = {
      {"copy ignores transparency", BlockOp::copy, 0x80, s},
      {"xor", BlockOp::exclusive_or, 0xFF, (kPage ^ s)},
      {"or", BlockOp::inclusive_or, 0, (kPage | s)},
      {"and", BlockOp::intersect, 0x10, (kPage & s)},
      {"not", BlockOp::inverted_copy, 0, ~s & 0xFFFFFFu},
      {"blend opaque", BlockOp::blend, 0, s},
      {"blend invisible", BlockOp::blend, 0xFF, kPage},
      // alpha 0x55 = 85: (0xF0*85 + 0x20*170 + 127) / 255 = 101 = 0x65; (0x3C*85 + 0x40*170 +
      // 127) / 255 = 63 = 0x3F; (0x0F*85 + 0x60*170 + 127) / 255 = 69 = 0x45.
      {"blend a third", BlockOp::blend, 0xAA, 0x653F45},
  };
  for (const Case& c : cases) {
    const Block b{1, 1, {c.transparency << 24 | 0x0F3CF0u}};
    Page page = filled_page(3, 3);
    put_block_part(page, {1, 1}, b.bytes(), 1, {0, 0, 1, 1}, c.op);
    EXPECT_EQ(page.bitmap().at(1, 1), c.want) << c.name;
    EXPECT_EQ(page.bitmap().at(0, 1), kPage) << c.name;
    const Block whole = b;
    Page scaled = filled_page(3, 3);
    put_block_scaled(scaled, {1, 1, 2, 2}, whole.bytes(), 1, {0, 0, 1, 1}, c.op, false);
    EXPECT_EQ(scaled.bitmap().at(1, 1), c.want) << c.name << " scaled";
  }
}

TEST(BlockScaled, NearestTakesThePixelUnderEachCentre) {
  const Block sheet = numbered_block(10, 10);
  struct Case {
    const char* name;
    Rect64 part;
    int target_width, target_height;
  };
  const Case cases[] = {
      {"same size", {2, 3, 6, 7}, 4, 4},
      {"three times", {2, 3, 5, 5}, 9, 6},
      {"halved", {0, 0, 8, 8}, 4, 4},
      {"3 to 5 and 4 to 3", {1, 1, 4, 5}, 5, 3},
      {"one pixel to many", {7, 7, 8, 8}, 6, 5},
      {"a row to a square", {0, 9, 10, 10}, 7, 7},
  };
  for (const Case& c : cases) {
    Page page = filled_page(12, 12);
    put_block_scaled(page, {1, 1, 1 + c.target_width, 1 + c.target_height}, sheet.bytes(),
                     sheet.width, c.part, BlockOp::copy, false);
    const std::int64_t pw = c.part.right - c.part.left;
    const std::int64_t ph = c.part.bottom - c.part.top;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        const bool inside = x >= 1 && x < 1 + c.target_width && y >= 1 && y < 1 + c.target_height;
        Pixel want = kPage;
        if (inside) {
          // The centre of target pixel i lies at (i + 0.5) * pw / tw in the part.
          const auto sx =
              static_cast<int>(c.part.left + ((x - 1) * 2 + 1) * pw / (2 * c.target_width));
          const auto sy =
              static_cast<int>(c.part.top + ((y - 1) * 2 + 1) * ph / (2 * c.target_height));
          want = as_pixel(sheet.at(sx, sy));
        }
        ASSERT_EQ(page.bitmap().at(x, y), want) << c.name << " at " << x << "," << y;
      }
  }
}

TEST(BlockScaled, WholeFactorsMakeCrispSquares) {
  const Block b = numbered_block(3, 2);
  Page page = filled_page(12, 8);
  put_block_scaled(page, {0, 0, 12, 8}, b.bytes(), 3, {0, 0, 3, 2}, BlockOp::copy, false);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(page.bitmap().at(x, y), as_pixel(b.at(x / 4, y / 4)));
}

TEST(BlockScaled, KeepsToTheClipAndHandlesFarTargets) {
  const Block b = numbered_block(4, 4);
  // A target billions of pixels wide, mostly outside: only the visible columns are drawn, each
  // from the pixel its position maps to.
  Page page = filled_page(16, 16);
  page.set_clip(Rect{2, 2, 14, 14});
  const Rect64 far{std::int64_t{INT_MIN}, 0, std::int64_t{INT_MAX} + 1, 16};
  put_block_scaled(page, far, b.bytes(), 4, {0, 0, 4, 4}, BlockOp::copy, false);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool clipped = x < 2 || x >= 14 || y < 2 || y >= 14;
      // Window column x is target column x - INT_MIN, in the third quarter of the target.
      const Pixel want = clipped ? kPage : as_pixel(b.at(2, y / 4));
      ASSERT_EQ(page.bitmap().at(x, y), want) << x << "," << y;
    }
  // Nothing at all when the target misses the clip.
  Page untouched = filled_page(8, 8);
  untouched.set_clip(Rect{0, 0, 4, 4});
  put_block_scaled(untouched, {4, 4, 100, 100}, b.bytes(), 4, {0, 0, 4, 4}, BlockOp::copy, true);
  put_block_part(untouched, {4, 0}, b.bytes(), 4, {0, 0, 4, 4}, BlockOp::copy);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(untouched.bitmap().at(x, y), kPage);
}

TEST(BlockScaled, SmoothMixesNeighboursInsideThePartOnly) {
  // A frame of two pixels, black and white, in a sheet whose other pixels are bright red: no red
  // may ever reach the target, however it is scaled.
  Block sheet{4, 3, std::vector<std::uint32_t>(12, 0x0000FF)};
  sheet.pixels[5] = 0x000000;  // (1, 1)
  sheet.pixels[6] = 0xFFFFFF;  // (2, 1)
  const Rect64 frame{1, 1, 3, 2};
  for (const bool smooth : {false, true})
    for (const int width : {1, 2, 3, 5, 8, 17}) {
      Page page = filled_page(20, 3);
      put_block_scaled(page, {0, 0, width, 3}, sheet.bytes(), 4, frame, BlockOp::copy, smooth);
      std::uint32_t last = 0;
      for (int x = 0; x < width; ++x) {
        const Pixel p = page.bitmap().at(x, 1);
        const std::uint32_t r = p >> 16, g = p >> 8 & 0xFF, bl = p & 0xFF;
        ASSERT_TRUE(r == g && g == bl) << "a grey, never red: " << std::hex << p;
        ASSERT_GE(r, last) << "rising from black to white";
        last = r;
      }
      if (smooth && width == 8) {
        // Centres at (i + 0.5) / 4 - 0.5: the first two black, the last two white, between them
        // a quarter step a pixel.
        EXPECT_EQ(page.bitmap().at(0, 1), 0x000000u);
        EXPECT_EQ(page.bitmap().at(1, 1), 0x000000u);
        EXPECT_EQ(page.bitmap().at(2, 1) & 0xFF, 0x20u);  // 1/8 of 255, rounded
        EXPECT_EQ(page.bitmap().at(3, 1) & 0xFF, 0x60u);
        EXPECT_EQ(page.bitmap().at(6, 1), 0xFFFFFFu);
        EXPECT_EQ(page.bitmap().at(7, 1), 0xFFFFFFu);
      }
    }
}

TEST(BlockScaled, SmoothOfOneColourIsThatColourAndKeepsTransparency) {
  Block b{3, 3, std::vector<std::uint32_t>(9, 0x80123456u)};
  Page page = filled_page(10, 10);
  put_block_scaled(page, {0, 0, 10, 10}, b.bytes(), 3, {0, 0, 3, 3}, BlockOp::blend, true);
  Page once = filled_page(1, 1);
  put_block_part(once, {0, 0}, b.bytes(), 3, {0, 0, 1, 1}, BlockOp::blend);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(page.bitmap().at(x, y), once.bitmap().at(0, 0));
}

}  // namespace
}  // namespace vesk::raster
