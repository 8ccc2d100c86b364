// put_image_checked: an image whose header claims more pixels than its buffer holds is refused
// without reading past the buffer (the address sanitizer's build watches that); one that fits
// is put exactly as put_image puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

constexpr raster::Pixel kGround = 0x0F0F0F;

class CheckedImageTest : public LibraryTest {
 protected:
  void SetUp() override {
    open_graph_window(40, 30, "blocks", 0, 0, false, false);
    wait_painted();
  }
  static const raster::Bitmap& bits() { return page(0).bitmap(); }
  // The whole page in the ground colour, painted.
  static void clear() {
    select_fill(1, 0x0F0F0F);
    fill_bar(0, 0, 39, 29);
    wait_painted();
  }
};

// A buffer of exactly `bytes` bytes on the heap (so that a read past it is caught), starting
// with the header and going on with distinct colours.
std::vector<unsigned char> image_buffer(std::int32_t width, std::int32_t height,
                                        std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  const std::int32_t header[2] = {width, height};
  std::memcpy(buffer.data(), header, std::min(bytes, sizeof header));
  for (std::size_t at = 8; at + 4 <= bytes; at += 4) {
    const auto color = static_cast<std::uint32_t>(0x102030 + 0x010307 * at);
    std::memcpy(buffer.data() + at, &color, 4);
  }
  return buffer;
}

TEST_F(CheckedImageTest, RefusesHeadersTheBufferDoesNotHoldAndPutsTheRestAsPutImage) {
  struct Case {
    const char* name;
    std::int32_t width, height;
    std::size_t bytes;  // the buffer's real size
    std::size_t size;   // the size the call is given
    int operation;
    bool put;
  };
  const Case cases[] = {
      {"exact size", 3, 2, 8 + 24, 8 + 24, COPY_PUT, true},
      {"a byte to spare", 3, 2, 8 + 25, 8 + 25, XOR_PUT, true},
      {"size - 1", 3, 2, 8 + 23, 8 + 23, OR_PUT, false},
      {"size - 1 of a bigger buffer", 3, 2, 8 + 24, 8 + 23, COPY_PUT, false},
      {"10x10 with 10 pixels", 10, 10, 8 + 40, 8 + 40, COPY_PUT, false},
      {"5e8 x 2", 500000000, 2, 64, 64, COPY_PUT, false},
      {"a 4-byte buffer", 1, 1, 4, 4, COPY_PUT, false},
      {"size 0", 1, 1, 12, 0, COPY_PUT, false},
      {"size 7", 0, 0, 8, 7, COPY_PUT, false},
      {"width 0", 0, 5, 8, 8, COPY_PUT, true},
      {"height 0", 7, 0, 8, 8, NOT_PUT, true},
      {"0 x 0 with bytes to spare", 0, 0, 16, 16, AND_PUT, true},
      {"negative width", -1, 2, 64, 64, COPY_PUT, false},
      {"negative height", 2, INT_MIN, 64, 64, COPY_PUT, false},
      {"both negative", -4, -4, 72, 72, COPY_PUT, false},
      {"over 4 GiB, size claims more", 65536, 65536, 64, SIZE_MAX, COPY_PUT, false},
      {"operation 5", 2, 2, 8 + 16, 8 + 16, 5, false},
      {"operation -1", 2, 2, 8 + 16, 8 + 16, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<unsigned char> image = image_buffer(c.width, c.height, c.bytes);
    clear();
    current().last_error = 0;
    {
      WindowThreadHold hold;
      EXPECT_EQ(put_image_checked(2, 3, image.data(), c.size, c.operation), c.put);
      EXPECT_EQ(current().last_error, c.put ? 0 : -11);
      if (c.put && c.width > 0 && c.height > 0)
        EXPECT_EQ(region(), (raster::Rect{2, 3, 2 + c.width, 3 + c.height}));
      else
        EXPECT_TRUE(region().empty());
    }
    const raster::Bitmap checked = bits();
    if (!c.put) {
      EXPECT_EQ(count_pixels(checked, {0, 0, 40, 30}, kGround), 40 * 30);
      continue;
    }
    clear();
    put_image(2, 3, image.data(), c.operation);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        ASSERT_EQ(checked.at(x, y), bits().at(x, y)) << "unlike put_image at " << x << ", " << y;
    if (c.width > 0 && c.height > 0) EXPECT_NE(count_pixels(checked, {2, 3, 5, 5}, kGround), 6);
  }
  current().last_error = 0;
  EXPECT_FALSE(put_image_checked(0, 0, nullptr, 64, COPY_PUT));
  EXPECT_EQ(current().last_error, -11);
}

// The far corners of int: the block is cut to the window as put_image cuts it.
TEST_F(CheckedImageTest, FarCornersDrawOnlyWhatLiesOnTheWindow) {
  const std::vector<unsigned char> image = image_buffer(4, 4, 8 + 64);
  clear();
  EXPECT_TRUE(put_image_checked(INT_MAX - 1, INT_MAX - 1, image.data(), image.size(), COPY_PUT));
  EXPECT_TRUE(put_image_checked(INT_MIN, INT_MIN, image.data(), image.size(), COPY_PUT));
  EXPECT_EQ(count_pixels(bits(), {0, 0, 40, 30}, kGround), 40 * 30);
  EXPECT_TRUE(put_image_checked(-2, 28, image.data(), image.size(), COPY_PUT));
  EXPECT_EQ(count_pixels(bits(), {0, 0, 40, 30}, kGround), 40 * 30 - 2 * 2);
  std::uint32_t corner;
  std::memcpy(&corner, image.data() + 8 + 4 * 2, 4);  // row 0, column 2
  EXPECT_EQ(static_cast<std::uint32_t>(get_pixel(0, 28)), corner);
}

}  // namespace
}  // namespace vesk::test
