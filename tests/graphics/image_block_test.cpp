// Pictures kept in memory: every format loads into a block that draws as load_image draws the
// file, transparency included; frames of a sheet by rectangle and scaled, through the viewport;
// the calls' refusals, which draw nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/graphics/library_fixture.h"
#include "support/pictures/encoded_pictures.h"
#include "support/pictures/picture_files.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

// Encodes small pictures in the test, writes them to temporary files, loads them back as blocks
// and compares the window's pixels, or the block's own, with the values they were encoded from or
// with what another call draws. Tests in the fixture start from a window painted in one ground
// colour, so a pixel drawn in the wrong place shows up. Blocks are read directly too: two 32-bit
// sides, then one 32-bit value per pixel, row by row. The last test runs without the fixture,
// since loading a block needs no window.
constexpr int kWide = 48;
constexpr int kHigh = 40;
constexpr Color kGround = COLOR_RGB(0x3C, 0x5A, 0x78);

// A picture whose pixels all differ, 0x00RRGGBB.
std::uint32_t numbered(int x, int y) {
  // 23 and 41 are odd, so red repeats only after 256 columns and green only after 256 rows; a
  // swapped or shifted row or column therefore changes the colour.
  return static_cast<std::uint32_t>((x * 23 + 5) % 256 << 16 | (y * 41 + 9) % 256 << 8 |
                                    (x * y * 7 + 3) % 256);
}

// Both corners are inclusive, so area(0, 0, 7, 5) reads 8 x 6 pixels. The vector keeps the two
// header words in front, so comparing two areas compares their sizes as well as their pixels.
std::vector<std::uint32_t> area(int left, int top, int right, int bottom) {
  std::vector<std::uint32_t> image(image_size(left, top, right, bottom) / 4);
  get_image(left, top, right, bottom, image.data());
  return image;
}

// Steps over the 8-byte header and then whole rows: with a width of 3, pixel (0, 1) is at byte 8 +
// 4 * 3 = 20. Nothing checks the range, so x and y must lie inside the block.
std::uint32_t block_pixel(const void* block, int x, int y) {
  std::int32_t width;
  std::memcpy(&width, block, 4);
  std::uint32_t v;
  std::memcpy(&v, static_cast<const unsigned char*>(block) + 8 + 4 * (y * width + x), 4);
  return v;
}

class ImageBlockTest : public LibraryTest {
 protected:
  void SetUp() override {
    ASSERT_GE(open_graph_window(kWide, kHigh, "blocks", 0, 0, false, false), 0);
    ground();
  }
  // The viewport goes back to the whole window, without clipping, before the fill; a smaller one
  // left by a test would shift or cut the bar.
  static void ground() {
    set_view_area(0, 0, kWide, kHigh, 0);
    select_fill(1, kGround);
    fill_bar(0, 0, kWide - 1, kHigh - 1);
  }
  std::string file(const std::string& name, const std::string& bytes) {
    const std::string path = temp_path(name);
    write_file(path, bytes);
    return path;
  }
};

// Owns a loaded block and frees it at the end of the scope, also when an ASSERT returns early.
// Copying is deleted because two owners would free the same block twice. After a failed load the
// destructor passes on null.
struct Block {
  void* bytes = nullptr;
  explicit Block(void* b) : bytes(b) {}
  ~Block() { free_image_block(bytes); }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
};

TEST_F(ImageBlockTest, EveryFormatDrawsAsLoadImageDrawsIt) {
  const std::vector<std::uint32_t> palette{0x123456, 0xFEDCBA, 0x00FF00, 0x808080};
  std::vector<std::uint8_t> indices;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 11; ++x) indices.push_back(static_cast<std::uint8_t>((x + 2 * y) % 4));
  // Alpha from 0 to 255 across, over every colour.
  const auto with_alpha = [](int x, int y) {
    // Column 0 gets alpha 0, column 5 gets 127 and column 10 gets 255, so one row covers
    // invisible, mixed and solid pixels.
    return static_cast<std::uint32_t>(x * 255 / 10) << 24 | numbered(x, y);
  };
  // Run-length BMP with a height of 4 rows more than its runs fill: those rows are left out.
  std::string short_rle = bmp_rle8_bytes(
      {8, 11, 5, palette, [](int x, int y) { return static_cast<std::uint32_t>(x + y) % 4; }});
  // Byte 22 is the low byte of the BMP height. The five encoded rows fill the picture from the
  // bottom up, so the top four of the nine declared rows have no data.
  short_rle[22] = 9;
  struct Case {
    const char* name;
    std::string bytes;
    bool opaque;
  };
  const Case cases[] = {
      {"24-bit BMP", bmp_bytes({24, 11, 9, {}, numbered}), true},
      {"32-bit BMP", bmp_bytes({32, 11, 9, {}, numbered}), true},
      {"8-bit BMP",
       bmp_bytes(
           {8, 11, 9, palette, [](int x, int y) { return static_cast<std::uint32_t>(x * y) % 4; }}),
       true},
      {"run-length BMP with rows left out", short_rle, false},
      {"PNG", png_bytes({11, 9, numbered}), true},
      {"PNG interlaced", png_bytes({11, 9, numbered, false, true}), true},
      {"PNG with alpha", png_bytes({11, 9, with_alpha, true}), false},
      {"PNG with alpha interlaced", png_bytes({11, 9, with_alpha, true, true}), false},
      {"JPEG", jpeg_bytes({11, 9, numbered}), true},
      {"progressive JPEG", jpeg_bytes({11, 9, numbered, true}), true},
      {"GIF with a transparent colour", gif_bytes(11, 9, palette, {indices}, 2), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The name has no extension and is the same for each case, so the format has to be recognised
    // from the contents.
    const std::string path = file("picture", c.bytes);
    int width = 0, height = 0;
    ASSERT_TRUE(image_file_size(path.c_str(), &width, &height));
    const Block block(load_image_block(path.c_str(), &width, &height));
    ASSERT_NE(block.bytes, nullptr) << get_error_text();
    std::int32_t header[2];
    std::memcpy(header, block.bytes, 8);
    EXPECT_EQ(header[0], width);
    EXPECT_EQ(header[1], height);
    EXPECT_EQ(width, 11);
    // What load_image draws, against the block laid over the same ground.
    ground();
    ASSERT_TRUE(load_image(path.c_str(), 3, 2));
    const std::vector<std::uint32_t> loaded = area(0, 0, kWide - 1, kHigh - 1);
    ground();
    ASSERT_TRUE(put_image_part(3, 2, block.bytes, 0, 0, width - 1, height - 1, BLEND_PUT));
    // The whole window is compared, so a pixel drawn outside the picture's rectangle fails as
    // well.
    EXPECT_EQ(area(0, 0, kWide - 1, kHigh - 1), loaded);
    // The colours alone: put_image copies them, ignoring the transparency byte.
    ground();
    put_image(3, 2, block.bytes, COPY_PUT);
    bool any_transparent = false;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint32_t v = block_pixel(block.bytes, x, y);
        ASSERT_EQ(static_cast<std::uint32_t>(get_pixel(3 + x, 2 + y)), v & 0xFFFFFF);
        any_transparent |= (v >> 24) != 0;
      }
    // The two flags must be opposite: an opaque picture has a zero top byte in every pixel, any
    // other has at least one that is not zero.
    EXPECT_NE(any_transparent, c.opaque);
  }
}

TEST_F(ImageBlockTest, TransparencyIsTheAlphaTurnedOverAndLeftOutPixelsAreInvisible) {
  const std::string png = file(
      "alpha.png", png_bytes({4, 1, [](int x, int) { return (x * 85u) << 24 | 0xFF8000u; }, true}));
  const Block block(load_image_block(png.c_str(), nullptr, nullptr));
  ASSERT_NE(block.bytes, nullptr) << get_error_text();
  // For x = 1 alpha is 85, so the top byte is 170 and the pixel 0xAA0080FF. At x = 0 alpha is 0,
  // yet the colour must still be kept under the 0xFF.
  for (int x = 0; x < 4; ++x)  // 0x00BBGGRR of 0xFF8000, under 255 - alpha
    EXPECT_EQ(block_pixel(block.bytes, x, 0), (255u - x * 85u) << 24 | 0x0080FFu) << x;
  const std::vector<std::uint32_t> palette{0x123456, 0xFEDCBA, 0x00FF00, 0x808080};
  std::string rle = bmp_rle8_bytes({8, 3, 2, palette, [](int, int) { return 1u; }});
  rle[22] = 3;  // three rows high; the runs fill the bottom two
  const std::string bmp = file("short.bmp", rle);
  const Block short_rows(load_image_block(bmp.c_str(), nullptr, nullptr));
  ASSERT_NE(short_rows.bytes, nullptr) << get_error_text();
  for (int x = 0; x < 3; ++x) {
    // Row 0 is the top row, which no run reaches; row 1 is the first with data, palette entry 1
    // with its red and blue bytes exchanged.
    EXPECT_EQ(block_pixel(short_rows.bytes, x, 0), 0xFF000000u) << x;
    EXPECT_EQ(block_pixel(short_rows.bytes, x, 1), 0x00BADCFEu) << x;
  }
}

TEST_F(ImageBlockTest, FramesOfASheetByRectangleThroughTheViewport) {
  // Four 6 x 5 frames side by side, each of its own colours.
  const auto sheet_at = [](int x, int y) { return numbered(x, y) ^ (x / 6 * 0x404040u); };
  const std::string path = file("sheet.png", png_bytes({24, 5, sheet_at}));
  const Block sheet(load_image_block(path.c_str(), nullptr, nullptr));
  ASSERT_NE(sheet.bytes, nullptr) << get_error_text();
  const auto rgb = [](std::uint32_t c) { return COLOR_RGB(c >> 16, c >> 8, c); };
  // A clipping viewport from (10, 10) to (30, 30): frame 2 at logical (16, 2) is cut at x = 30.
  set_view_area(10, 10, 30, 30, 1);
  // Repaints still pending from the setup must be done first, or the region read below could hold
  // them too.
  wait_painted();
  {
    // Taken before the draw, so that the window's thread cannot paint and clear the region before
    // it is examined.
    WindowThreadHold hold;
    ASSERT_TRUE(put_image_part(16, 2, sheet.bytes, 12, 0, 17, 4, COPY_PUT));
    // The drawn pixels are asked to be repainted.
    const raster::Rect asked = region();
    // Right and bottom are exclusive: columns 26 to 29 and rows 12 to 16 were drawn. A larger
    // region is accepted, a smaller one is not.
    EXPECT_TRUE(asked.left <= 26 && asked.top <= 12 && asked.right >= 30 && asked.bottom >= 17);
  }
  // Frame 1 three times its size, crisp, at logical (0, 6).
  ASSERT_TRUE(put_image_scaled(0, 6, 17, 20, sheet.bytes, 6, 0, 11, 4, COPY_PUT));
  // Back to window coordinates, because the loop below compares every pixel of the window,
  // including those outside the viewport.
  set_view_area(0, 0, kWide, kHigh, 0);
  for (int y = 0; y < kHigh; ++y)
    for (int x = 0; x < kWide; ++x) {
      Color want = kGround;
      if (x >= 26 && x < 30 && y >= 12 && y < 17) want = rgb(sheet_at(12 + x - 26, y - 12));
      // Comes second because the scaled frame was drawn later and wins where the two overlap, at
      // columns 26 and 27 of row 16. Its 15 rows start at 16, so the viewport cuts off the last
      // one.
      if (x >= 10 && x < 28 && y >= 16 && y < 30)
        want = rgb(sheet_at(6 + (x - 10) / 3, (y - 16) / 3));
      ASSERT_EQ(get_pixel(x, y), want) << x << "," << y;
    }
}

TEST_F(ImageBlockTest, AnAreaOfThePageComesBackTheSameWholeInPartsAndAtScaleOne) {
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) {
      const std::uint32_t c = numbered(x, y);
      put_pixel(x, y, COLOR_RGB(c >> 16, c >> 8, c));
    }
  const std::vector<std::uint32_t> image = area(0, 0, 11, 9);
  // Blending gives back the same pixels only if get_image leaves the transparency byte at zero,
  // which means opaque.
  ASSERT_TRUE(put_image_part(20, 0, image.data(), 0, 0, 11, 9, BLEND_PUT));
  ASSERT_TRUE(put_image_part(20, 20, image.data(), 4, 3, 11, 9, COPY_PUT));
  // The target is as large as the part, 12 x 10, so smoothing has nothing to mix and must leave
  // each pixel exact.
  ASSERT_TRUE(put_image_scaled(0, 20, 11, 29, image.data(), 0, 0, 11, 9, COPY_PUT | SMOOTH_SCALE));
  EXPECT_EQ(area(20, 0, 31, 9), image);
  EXPECT_EQ(area(0, 20, 11, 29), image);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(get_pixel(20 + x, 20 + y), get_pixel(4 + x, 3 + y));
}

TEST_F(ImageBlockTest, RefusalsDrawNothingAndSayWhy) {
  std::vector<std::uint32_t> block = area(0, 0, 7, 5);  // 8 x 6
  std::vector<std::uint32_t> negative = block;
  // Word 1 of a block is its height; the width stays 8.
  negative[1] = static_cast<std::uint32_t>(-6);
  struct Case {
    const char* name;
    std::function<bool()> call;
    const char* said;
  };
  const void* b = block.data();
  // The lambdas refer to the locals above, which must outlive the loop. Corners are inclusive, so
  // column 7 and row 5 are the last valid ones in an 8 x 6 block. In the negative operation, -1
  // already has every bit set, so adding SMOOTH_SCALE leaves it -1.
  const Case cases[] = {
      {"null block", [] { return put_image_part(0, 0, nullptr, 0, 0, 1, 1, COPY_PUT); },
       "put_image_part: block is null"},
      {"operation 6", [&] { return put_image_part(0, 0, b, 0, 0, 1, 1, 6); },
       "put_image_part: operation 6 is not 0 to 5"},
      {"smooth unscaled", [&] { return put_image_part(0, 0, b, 0, 0, 1, 1, SMOOTH_SCALE); },
       "put_image_part: operation 256 is not 0 to 5"},
      {"negative operation",
       [&] { return put_image_scaled(0, 0, 9, 9, b, 0, 0, 1, 1, -1 | SMOOTH_SCALE); },
       "put_image_scaled: operation -1 is not 0 to 5"},
      {"negative side", [&] { return put_image_part(0, 0, negative.data(), 0, 0, 1, 1, COPY_PUT); },
       "put_image_part: image of 8 x -6 pixels has a negative side"},
      {"reversed part", [&] { return put_image_part(0, 0, b, 3, 0, 2, 1, COPY_PUT); },
       "put_image_part: part (3, 0)-(2, 1) has reversed corners"},
      {"part past the right", [&] { return put_image_part(0, 0, b, 0, 0, 8, 5, COPY_PUT); },
       "put_image_part: part (0, 0)-(8, 5) is not inside the 8 x 6 image"},
      {"part past the bottom", [&] { return put_image_scaled(0, 0, 3, 3, b, 0, 0, 7, 6, XOR_PUT); },
       "put_image_scaled: part (0, 0)-(7, 6) is not inside the 8 x 6 image"},
      {"part before the left", [&] { return put_image_part(0, 0, b, -1, 0, 2, 2, BLEND_PUT); },
       "put_image_part: part (-1, 0)-(2, 2) is not inside the 8 x 6 image"},
      {"reversed area", [&] { return put_image_scaled(5, 0, 4, 9, b, 0, 0, 7, 5, COPY_PUT); },
       "put_image_scaled: area (5, 0)-(4, 9) has reversed corners"},
  };
  select_fill(1, 14);
  // Covers the corner the block was read from, so a put that wrongly went ahead there would bring
  // the ground back and be noticed.
  fill_bar(0, 0, 7, 5);
  const std::vector<std::uint32_t> before = area(0, 0, kWide - 1, kHigh - 1);
  wait_painted();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowThreadHold hold;
    // The result is dropped: this takes any earlier error out of the way, so the code checked
    // below belongs to this case.
    get_last_error();
    EXPECT_FALSE(c.call());
    EXPECT_EQ(get_last_error(), ERROR_BAD_ARGUMENT);
    EXPECT_STREQ(get_error_text(), c.said);
    EXPECT_TRUE(region().empty());
    EXPECT_EQ(area(0, 0, kWide - 1, kHigh - 1), before);
  }
}

TEST(ImageBlockLoading, NeedsNoWindowAndRefusesANullName) {
  // The sides start at 7 so that the zeros expected below prove the failing call wrote them.
  int width = 7, height = 7;
  EXPECT_EQ(load_image_block(nullptr, &width, &height), nullptr);
  EXPECT_EQ(get_last_error(), ERROR_BAD_ARGUMENT);
  EXPECT_STREQ(get_error_text(), "load_image_block: file_name is null");
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  EXPECT_EQ(load_image_block("/nonexistent/sky.png", &width, &height), nullptr);
  EXPECT_EQ(get_last_error(), ERROR_FAILED);
  EXPECT_STREQ(get_error_text(),
               "load_image_block: /nonexistent/sky.png: No such file or directory");
  free_image_block(nullptr);
}

}  // namespace
}  // namespace vesk::test
