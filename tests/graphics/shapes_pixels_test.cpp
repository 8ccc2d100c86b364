// Shapes, fills, pixels and images through the drawing interface: colours, brushes, viewport,
// repaint requests and refused arguments.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

// Draws through the public calls on an 80 x 60 window and reads the outcome from page 0's bitmap,
// from get_pixel, or from region(), the part still to be repainted. SetUp opens and paints the
// window first, so a test starts with a black page and no request pending. Tests that read
// region() do so while a WindowThreadHold is in scope, because a paint on the window's thread
// would empty it. Shape corners are inclusive, while the Rects that check them leave out their
// right and bottom edges.
constexpr raster::Pixel kWhite = 0xFFFFFF;
// Bitmap pixels keep red in the high byte, while get_pixel gives it in the low one: the same
// palette entry reads as 0x000080 in PixelsAndImagesRoundTrip.
constexpr raster::Pixel kRed = 0x800000;  // palette 4 as a pixel

class ShapesPixelsTest : public LibraryTest {
 protected:
  void SetUp() override {
    open_graph_window(80, 60, "shapes", 0, 0, false, false);
    wait_painted();
  }
  // Drawing lands on page 0 because the window is opened without double buffering; a buffered
  // window draws on page 1.
  static const raster::Bitmap& bits() { return page(0).bitmap(); }
};

TEST_F(ShapesPixelsTest, OutlinesTakeTheDrawingColourAndInsidesTheFill) {
  set_draw_color(15);
  select_fill(1, 4);
  fill_ellipse(40, 30, 10, 6);
  EXPECT_EQ(bits().at(40, 30), kRed);
  EXPECT_EQ(bits().at(30, 30), kWhite);  // the left end of the outline
  EXPECT_EQ(bits().at(40, 24), kWhite);
  EXPECT_EQ(bits().at(29, 30), 0u);
  EXPECT_EQ(bits().at(40, 23), 0u);
  draw_rectangle(2, 3, 9, 7);
  // Both corners belong to the outline, so it spans 8 x 5 pixels: two rows of 8 and the 3 pixels
  // left on each side, 22 in all.
  EXPECT_EQ(count_pixels(bits(), {2, 3, 10, 8}, kWhite), 2 * 8 + 2 * 3);
  EXPECT_EQ(bits().at(5, 5), 0u);
}

TEST_F(ShapesPixelsTest, UserPatternPaintsSetBitsInItsColourOnTheWindowGrid) {
  // Bit 0x80 is the leftmost pixel, so row y sets the one pixel whose x equals y modulo 8.
  const unsigned char rows[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
  set_back_color(0);
  set_fill_pattern(rows, 4);
  EXPECT_EQ(current().fill_pattern, 12);
  EXPECT_EQ(current().fill_color, 4);
  // The origin moves by 3 and 5, which differ modulo 8: a grid tied to the viewport would paint
  // (3, 5) red and fail below.
  set_view_area(3, 5, 80, 60, 0);  // the grid stays on the window
  fill_bar(0, 0, 40, 30);
  for (int y = 5; y <= 35; ++y)
    for (int x = 3; x <= 43; ++x)
      ASSERT_EQ(bits().at(x, y), (x & 7) == (y & 7) ? kRed : 0u) << x << ", " << y;
  // fill_bar put the drawing colour back as the text colour.
  EXPECT_EQ(page(0).text_color(), 0xFFFFFFu);
  current().last_error = 0;
  set_fill_pattern(nullptr, 4);
  EXPECT_EQ(current().last_error, -11);
  EXPECT_EQ(current().fill_color, 4);
}

TEST_F(ShapesPixelsTest, PixelsAndImagesRoundTrip) {
  put_pixel(5, 6, 0x123456);
  EXPECT_EQ(get_pixel(5, 6), 0x123456);
  put_pixel(7, 6, 4);  // palette colours are converted
  EXPECT_EQ(get_pixel(7, 6), 0x000080);
  EXPECT_EQ(get_pixel(-1, 0), 0);

  // Columns 4 to 8 and rows 5 to 7 make 5 x 3 pixels of 4 bytes after an 8-byte header, 68 bytes.
  // Both pixels set above lie inside, at columns 1 and 3 of row 1.
  const unsigned size = image_size(4, 5, 8, 7);
  EXPECT_EQ(size, 8u + 5 * 3 * 4);
  std::vector<unsigned char> image(size);
  get_image(4, 5, 8, 7, image.data());
  std::int32_t header[2];
  std::memcpy(header, image.data(), sizeof header);
  EXPECT_EQ(header[0], 5);
  EXPECT_EQ(header[1], 3);
  for (int op : {COPY_PUT, XOR_PUT, OR_PUT, AND_PUT, NOT_PUT}) {
    // The background is laid again for each operation because the previous one overwrote it. Over
    // it the stored 0x123456 gives 0x1D3B59 with XOR_PUT and 0xEDCBA9 with NOT_PUT.
    select_fill(1, 0x0F0F0F);
    fill_bar(30, 30, 40, 40);
    put_image(31, 32, image.data(), op);
    const auto combine = [&](std::uint32_t d, std::uint32_t s) -> std::uint32_t {
      switch (op) {
        case XOR_PUT:
          return d ^ s;
        case OR_PUT:
          return d | s;
        case AND_PUT:
          return d & s;
        case NOT_PUT:
          // Inverting 32 bits also sets the top byte, which is no part of a colour.
          return ~s & 0xFFFFFF;
        default:
          return s;
      }
    };
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        std::uint32_t s;
        std::memcpy(&s, image.data() + 8 + 4 * (y * 5 + x), 4);
        EXPECT_EQ(static_cast<std::uint32_t>(get_pixel(31 + x, 32 + y)), combine(0x0F0F0F, s))
            << op << " at " << x << ", " << y;
      }
    EXPECT_EQ(get_pixel(36, 32), 0x0F0F0F);  // beside the image
  }
}

TEST_F(ShapesPixelsTest, RefusedArgumentsChangeNothing) {
  int points[] = {1, 1, 20, 1, 10, 20};
  // The header describes a 2 x 2 image, whose 24 bytes fit, so the operation is the only argument
  // wrong in the last two calls.
  unsigned char image[64] = {};
  std::int32_t header[2] = {2, 2};
  std::memcpy(image, header, sizeof header);
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"circle", [] { draw_circle(10, 10, -1); }},
      {"ellipse", [] { draw_ellipse(10, 10, 3, -1); }},
      {"fill ellipse", [] { fill_ellipse(10, 10, -3, 1); }},
      {"arc", [] { draw_arc(10, 10, 0, 90, -5); }},
      {"pie", [] { fill_pie_slice(10, 10, 0, 90, INT_MIN); }},
      {"polygon count", [&] { draw_polygon(-1, points); }},
      {"polygon null", [] { draw_polygon(3, nullptr); }},
      {"fill polygon count", [&] { fill_polygon(-3, points); }},
      {"fill polygon null", [] { fill_polygon(3, nullptr); }},
      {"image null", [] { get_image(0, 0, 3, 3, nullptr); }},
      {"image reversed", [&] { get_image(3, 0, 0, 3, image); }},
      {"put null", [] { put_image(0, 0, nullptr, COPY_PUT); }},
      {"put operation", [&] { put_image(0, 0, image, 5); }},
      {"put negative operation", [&] { put_image(0, 0, image, -1); }},
  };
  for (const auto& [name, call] : calls) {
    current().last_error = 0;
    // Held to the end of the iteration, so a repaint wrongly requested by the call would still be
    // in region() when it is checked.
    WindowThreadHold hold;
    call();
    EXPECT_EQ(current().last_error, -11) << name;
    EXPECT_TRUE(region().empty()) << name;
    EXPECT_EQ(count_pixels(bits(), {0, 0, 80, 60}, 0), 80 * 60) << name;
  }
  current().last_error = 0;
  EXPECT_EQ(image_size(5, 0, 4, 0), 0u);
  EXPECT_EQ(current().last_error, -11);
  current().last_error = 0;
  // Each side spans 2^32 pixels, so the size cannot be held in an unsigned; the answer must be 0,
  // not a wrapped number.
  EXPECT_EQ(image_size(INT_MIN, INT_MIN, INT_MAX, INT_MAX), 0u);
  EXPECT_EQ(current().last_error, -11);
}

TEST_F(ShapesPixelsTest, RepaintRequestsCoverTheShape) {
  {
    WindowThreadHold hold;
    draw_circle(20, 20, 5);
    // Radius 5 around 20 reaches from 15 to 25, and the Rect ends one past that.
    EXPECT_EQ(region(), (raster::Rect{15, 15, 26, 26}));
  }
  wait_painted();
  {
    WindowThreadHold hold;
    set_view_area(10, 10, 80, 60, 0);
    put_pixel(3, 4, 15);
    EXPECT_EQ(region(), (raster::Rect{13, 14, 14, 15}));
  }
}

TEST_F(ShapesPixelsTest, ExtremeCoordinatesInAClippingViewport) {
  set_view_area(10, 10, 30, 25, 1);
  select_fill(1, 4);
  int far_points[] = {INT_MIN, INT_MIN, INT_MAX, 0, 0, INT_MAX, INT_MAX, INT_MAX};
  unsigned char image[8 + 4 * 4 * 4];
  const std::int32_t header[2] = {4, 4};
  std::memcpy(image, header, sizeof header);
  std::memset(image + 8, 0xFF, sizeof image - 8);
  const std::vector<std::function<void()>> calls = {
      [] { draw_circle(INT_MAX, INT_MIN, INT_MAX); },
      [] { fill_ellipse(INT_MIN, INT_MAX, INT_MAX, 3); },
      [] { draw_ellipse(0, 0, INT_MAX, INT_MAX); },
      [] { draw_arc(INT_MAX, INT_MAX, INT_MIN, INT_MAX, INT_MAX); },
      [] { fill_pie_slice(INT_MIN, INT_MIN, 0, 359, INT_MAX); },
      [&] { draw_polygon(4, far_points); },
      [&] { fill_polygon(4, far_points); },
      [] { draw_rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX); },
      [] { put_pixel(INT_MAX, INT_MIN, 15); },
      [] { flood_fill(INT_MIN, INT_MAX, 15); },
      [&] { put_image(INT_MAX - 1, INT_MAX - 1, image, COPY_PUT); },
      [&] { put_image(-2, -2, image, XOR_PUT); },
      [] { flood_fill(5, 5, 15); },
  };
  // The calls share one page, and the pixels are checked once after the last: a stray write by an
  // earlier call shows unless a later one covers it with 0.
  for (const auto& call : calls) call();
  const raster::Bitmap& b = bits();
  int outside = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) outside += !(x >= 10 && x < 30 && y >= 10 && y < 25) && b.at(x, y);
  EXPECT_EQ(outside, 0);
  EXPECT_NE(count_pixels(b, {10, 10, 30, 25}, 0), 20 * 15);  // something was drawn inside
}

}  // namespace
}  // namespace vesk::test
