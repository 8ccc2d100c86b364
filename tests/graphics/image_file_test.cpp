// Pictures read from files: the formats, alpha, where they land, and the files refused.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/graphics/library_fixture.h"
#include "support/pictures/picture_files.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

using Rgb = std::uint32_t;  // 0x00RRGGBB, as page pixels are
using PixelAt = std::function<Rgb(int x, int y)>;

struct PixbufUnref {
  // Drops the one reference the pointer owns. unique_ptr does not call its deleter on null, so a
  // PixbufPtr made from a failed load is destroyed without reaching g_object_unref.
  void operator()(GdkPixbuf* p) const { g_object_unref(p); }
};
using PixbufPtr = std::unique_ptr<GdkPixbuf, PixbufUnref>;

// A picture made in memory: colour and alpha of each pixel.
PixbufPtr make_pixbuf(int width, int height, const PixelAt& rgb,
                      const std::function<int(int x, int y)>& alpha = nullptr) {
  // Whether an alpha function was given decides the layout: three bytes a pixel without one, four
  // with one. The loops below step by the channel count read back from the pixbuf, so they fit
  // both layouts.
  PixbufPtr p(gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha != nullptr, 8, width, height));
  const int channels = gdk_pixbuf_get_n_channels(p.get());
  for (int y = 0; y < height; ++y) {
    // Rows are found through the rowstride, as gdk-pixbuf may pad a row beyond width * channels
    // bytes. Stepping by width alone would shear the picture whenever padding is present.
    guint8* row = gdk_pixbuf_get_pixels(p.get()) + y * gdk_pixbuf_get_rowstride(p.get());
    for (int x = 0; x < width; ++x) {
      const Rgb c = rgb(x, y);
      guint8* px = row + x * channels;
      px[0] = static_cast<guint8>(c >> 16);
      px[1] = static_cast<guint8>(c >> 8);
      px[2] = static_cast<guint8>(c);
      if (alpha) px[3] = static_cast<guint8>(alpha(x, y));
    }
  }
  return p;
}

void save_pixbuf(const PixbufPtr& p, const std::string& path, const char* type) {
  GError* error = nullptr;
  // Wrapping the literal in std::string compares the text, not two pointers. JPEG is saved at
  // quality 100 to keep its loss small, which the tolerance of 2 in the JPEG test relies on.
  const bool saved =
      type == std::string("jpeg")
          ? gdk_pixbuf_save(p.get(), path.c_str(), type, &error, "quality", "100", nullptr)
          : gdk_pixbuf_save(p.get(), path.c_str(), type, &error, nullptr);
  // ASSERT_TRUE needs a function that returns void, and it leaves this function alone: the caller
  // runs on after a failed save unless it checks HasFatalFailure itself.
  ASSERT_TRUE(saved) << (error ? error->message : "");
}

Rgb pixbuf_at(const GdkPixbuf* p, int x, int y) {
  const guint8* px = gdk_pixbuf_read_pixels(p) + y * gdk_pixbuf_get_rowstride(p) +
                     x * gdk_pixbuf_get_n_channels(p);
  // The first two channels are widened to 32 bits before they are shifted. Bytes 0x12, 0x34, 0x56
  // become 0x12 << 16 | 0x34 << 8 | 0x56, which is 0x123456, the same form that Bitmap::at is
  // compared in.
  return Rgb{px[0]} << 16 | Rgb{px[1]} << 8 | px[2];
}

// A picture whose every pixel differs, in colours of any value.
Rgb smooth(int x, int y) {
  // Each channel wraps at 256 before it is shifted, so it cannot spill into its neighbour. Pixel
  // (1, 1) gives 57, 83 and 31, that is 0x39531F; at x = 5 red wraps from 257 to 1.
  return static_cast<Rgb>((x * 50 + 7) % 256 << 16 | (y * 80 + 3) % 256 << 8 |
                          (x * y * 20 + 11) % 256);
}

// Gives the largest difference of the three channels, not their sum: 0x102030 against 0x112230
// differs by 1, 2 and 0, so the result is 2. Zero means that the low 24 bits are equal.
int channel_distance(Rgb a, Rgb b) {
  int most = 0;
  for (int shift : {0, 8, 16})
    most = std::max(
        most, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
  return most;
}

// The CRC-32 of a PNG chunk's type and data.
std::uint32_t png_crc(const std::string& bytes) {
  // The usual reflected CRC-32: it starts from all ones, takes the low bit of each byte first and
  // is complemented at the end. A changed PNG header needs it, or the decoder would refuse the
  // chunk for its checksum before looking at the new size.
  std::uint32_t crc = 0xFFFFFFFF;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int i = 0; i < 8; ++i) crc = crc >> 1 ^ (crc & 1 ? 0xEDB88320u : 0);
  }
  return ~crc;
}

constexpr int kWidth = 5;  // odd, so that BMP rows of every depth are padded
constexpr int kHeight = 3;
constexpr Rgb kGround = 0x3C5A78;  // what the page holds before a picture lands on it
const std::vector<Rgb> kPalette{0x123456, 0xFEDCBA, 0x00FF00, 0x808080};
// Colours that 5- and 6-bit channels hold exactly.
const std::vector<Rgb> kPure{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xFF00FF};

// Gives a palette index from 0 to colours - 1 for coordinates that are not negative. With four
// colours row 0 reads 0, 1, 2, 3, 0 and row 1 reads 2, 3, 0, 1, 2, so neighbours in a row differ.
std::uint32_t pattern(int x, int y, std::size_t colours) {
  return static_cast<std::uint32_t>((x + 2 * y) % static_cast<int>(colours));
}
// A channel that is not zero becomes a full 5-bit one, so the conversion is exact just for
// channels of 0 or 0xFF, as in kPure. 0xFF00FF gives 0x7C1F here and 0xF81F in to_565.
std::uint32_t to_555(Rgb c) {
  return (c >> 16 & 0xFF ? 0x7C00u : 0) | (c >> 8 & 0xFF ? 0x03E0u : 0) | (c & 0xFF ? 0x1Fu : 0);
}
std::uint32_t to_565(Rgb c) {
  return (c >> 16 & 0xFF ? 0xF800u : 0) | (c >> 8 & 0xFF ? 0x07E0u : 0) | (c & 0xFF ? 0x1Fu : 0);
}

class ImageFileTest : public LibraryTest {
 protected:
  // A window filled with kGround.
  void open_ground(int width = 40, int height = 30, bool buffered = false) {
    // A failed assertion returns from this helper before the fill. The new window becomes the
    // current one, so later calls to bits() and load_image act on it.
    ASSERT_GE(open_graph_window(width, height, "images", 0, 0, buffered, false), 0);
    fill_ground();
  }
  static void fill_ground() {
    // The same colour as kGround, written channel by channel. fill_bar takes inclusive corners,
    // hence the - 1 on both sides.
    select_fill(1, COLOR_RGB(0x3C, 0x5A, 0x78));
    fill_bar(0, 0, get_window_width() - 1, get_window_height() - 1);
  }
  // Looks up the drawing page of the current window at each call and returns a reference to its
  // live bitmap. Copy the result to keep pixels past a later drawing call or a change of window.
  const raster::Bitmap& bits() { return page(current().drawing_page).bitmap(); }
  // Every pixel of the page: the picture's inside `box` (window pixels, half-open), the
  // ground elsewhere.
  ::testing::AssertionResult holds(const raster::Rect& box, const PixelAt& inside,
                                   int tolerance = 0) {
    const raster::Bitmap& b = bits();
    for (int y = 0; y < b.height(); ++y)
      for (int x = 0; x < b.width(); ++x) {
        // The right and bottom edges lie outside the box. With {7, 4, 12, 7}, page pixel (7, 4)
        // asks for picture pixel (0, 0) and (12, 7) must be ground. An empty box therefore checks
        // that the whole page is still ground.
        const bool in = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
        const Rgb want = in ? inside(x - box.left, y - box.top) : kGround;
        if (channel_distance(b.at(x, y), want) > tolerance)
          return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << std::hex
                                               << b.at(x, y) << ", not " << want;
      }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(ImageFileTest, EveryFormatAndDepthDrawsItsExactPixels) {
  struct Case {
    std::string name;
    // Writes the picture to the given path. It may use fatal assertions, which end just the
    // function itself, so the loop has to check for them after the call.
    std::function<void(const std::string& path)> write;
    PixelAt expected;
  };
  const auto palette_of = [](std::size_t n) {
    return std::vector<Rgb>(kPalette.begin(), kPalette.begin() + static_cast<long>(n));
  };
  const auto bmp = [](BmpLayout layout) {
    // The layout is captured by value because the returned function runs later, when the parameter
    // of bmp is gone.
    return [layout](const std::string& path) { write_file(path, bmp_bytes(layout)); };
  };
  // The number of colours sets both the palette length and the range of the indices, so no pixel
  // points past the table. top_down changes the order of the rows in the file, while the expected
  // picture stays the same.
  const auto indexed = [&](int bits, std::size_t colours, bool top_down = false) {
    return bmp({bits, kWidth, kHeight, palette_of(colours),
                [colours](int x, int y) { return pattern(x, y, colours); }, top_down});
  };
  const auto from_palette = [](std::size_t colours) {
    return [colours](int x, int y) { return kPalette[pattern(x, y, colours)]; };
  };
  const auto pure = [](int x, int y) { return kPure[pattern(x, y, kPure.size())]; };
  // One palette index a pixel, row after row: 15 entries for the 5 x 3 picture, made with the same
  // pattern that from_palette(4) expects back.
  std::vector<std::uint8_t> gif_frame;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      gif_frame.push_back(static_cast<std::uint8_t>(pattern(x, y, 4)));

  const Case cases[] = {
      {"1-bit BMP", indexed(1, 2), from_palette(2)},
      {"4-bit BMP", indexed(4, 4), from_palette(4)},
      {"8-bit BMP", indexed(8, 4), from_palette(4)},
      {"8-bit top-down BMP", indexed(8, 4, true), from_palette(4)},
      {"8-bit run-length BMP",
       [](const std::string& path) {
         write_file(path, bmp_rle8_bytes({8, kWidth, kHeight, kPalette,
                                          [](int x, int y) { return pattern(x, y, 4); }}));
       },
       from_palette(4)},
      {"16-bit 5-5-5 BMP",
       bmp({16, kWidth, kHeight, {}, [&](int x, int y) { return to_555(pure(x, y)); }}), pure},
      {"16-bit 5-6-5 BMP",
       bmp({16,
            kWidth,
            kHeight,
            {},
            [&](int x, int y) { return to_565(pure(x, y)); },
            false,
            true}),
       pure},
      {"24-bit BMP written by save_image",
       [](const std::string& path) {
         // The source picture needs a window of its own, and opening it changes the current
         // window. The ground window is remembered here and selected again below; otherwise
         // load_image would have no right page to draw on.
         const int window = get_current_window();
         ASSERT_GE(open_graph_window(kWidth, kHeight, "source", 0, 0, false, false), 0);
         for (int y = 0; y < kHeight; ++y)
           for (int x = 0; x < kWidth; ++x) {
             const Rgb c = smooth(x, y);
             put_pixel(x, y, COLOR_RGB(c >> 16, c >> 8, c));
           }
         // save_image takes inclusive corners, so kWidth - 1 and kHeight - 1 cover the whole 5 x 3
         // window.
         ASSERT_TRUE(save_image(path.c_str(), 0, 0, kWidth - 1, kHeight - 1, false, nullptr));
         close_graph_window(get_current_window());
         ASSERT_TRUE(select_window(window));
       },
       smooth},
      {"32-bit BMP", bmp({32, kWidth, kHeight, {}, smooth}), smooth},
      {"PNG",
       [](const std::string& path) {
         save_pixbuf(make_pixbuf(kWidth, kHeight, smooth), path, "png");
       },
       smooth},
      {"GIF",
       [&](const std::string& path) {
         write_file(path, gif_bytes(kWidth, kHeight, kPalette, {gif_frame}));
       },
       from_palette(4)},
  };
  // Opened before the loop because the save_image case records the current window and returns to
  // it.
  open_ground();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The name has no extension and is the same for all cases, so the format must be found from
    // the contents of the file.
    const std::string path = temp_path("picture");
    c.write(path);
    // A fatal assertion inside write or save_pixbuf has returned from that function alone. Without
    // this check the test would go on to load a missing or half-written file.
    if (HasFatalFailure()) return;
    int width = 0, height = 0;
    EXPECT_TRUE(image_file_size(path.c_str(), &width, &height));
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    // Cases land on the same spot. Without a fresh ground, pixels left by the case before could
    // pass for those of this one, as several cases expect the same picture.
    fill_ground();
    ASSERT_TRUE(load_image(path.c_str(), 7, 4));
    EXPECT_TRUE(holds({7, 4, 7 + kWidth, 4 + kHeight}, c.expected));
  }
}

// JPEG is lossy: the page holds what the decoder gives, close to what was saved.
TEST_F(ImageFileTest, JpegDrawsTheDecodedPixels) {
  // Flat 16 x 16 blocks (the size of a block of subsampled colour), which JPEG at full quality
  // keeps nearly exactly.
  const auto blocks = [](int x, int y) { return kPalette[pattern(x / 16, y / 16, 4)]; };
  const std::string path = temp_path("picture.jpg");
  save_pixbuf(make_pixbuf(32, 16, blocks), path, "jpeg");
  GError* error = nullptr;
  // A second, direct decoding of the same file serves as the reference. The page must match it
  // exactly, which keeps the loss of JPEG out of that comparison.
  const PixbufPtr decoded(gdk_pixbuf_new_from_file(path.c_str(), &error));
  ASSERT_TRUE(decoded) << error->message;
  open_ground();
  ASSERT_TRUE(load_image(path.c_str(), 3, 2));
  const GdkPixbuf* d = decoded.get();
  EXPECT_TRUE(holds({3, 2, 35, 18}, [d](int x, int y) { return pixbuf_at(d, x, y); }));
  // Samples the centre of each block, (8, 8) and (24, 8), away from the edge between the colours
  // where JPEG loss shows most. There each channel may be off by 2 from the colour that was saved.
  for (int y = 8; y < 16; y += 16)
    for (int x = 8; x < 32; x += 16)
      EXPECT_LE(channel_distance(bits().at(3 + x, 2 + y), blocks(x, y)), 2) << x << "," << y;
}

TEST_F(ImageFileTest, GifGivesItsFirstFrameAndLeavesTransparentPixels) {
  // Index 1 is the transparent one, passed last to gif_bytes. The second frame is all index 3, so
  // drawing it, or laying it over the first, would show as kPalette[3] across the box.
  const std::vector<std::vector<std::uint8_t>> frames{{0, 1, 2, 3, 1, 2}, {3, 3, 3, 3, 3, 3}};
  const std::string path = temp_path("anim.gif");
  write_file(path, gif_bytes(3, 2, kPalette, frames, 1));
  open_ground();
  ASSERT_TRUE(load_image(path.c_str(), 0, 0));
  // Indices 0, 1, 2, 3, 1, 2 of the first frame, with the ground wherever index 1 stood.
  const Rgb first[] = {kPalette[0], kGround, kPalette[2], kPalette[3], kGround, kPalette[2]};
  EXPECT_TRUE(holds({0, 0, 3, 2}, [&](int x, int y) { return first[y * 3 + x]; }));
}

TEST_F(ImageFileTest, AlphaBlendsOverThePage) {
  // One row of alphas over the ground 0x3C5A78 in white, then in black.
  const int alphas[] = {0, 1, 64, 128, 254, 255};
  const std::string path = temp_path("alpha.png");
  save_pixbuf(make_pixbuf(
                  6, 2, [](int, int y) { return y == 0 ? 0xFFFFFFu : 0u; },
                  [&](int x, int) { return alphas[x]; }),
              path, "png");
  open_ground();
  ASSERT_TRUE(load_image(path.c_str(), 1, 1));
  // (s * a + d * (255 - a)) / 255, rounded, for d = 0x3C, 0x5A, 0x78.
  const Rgb over_white[] = {0x3C5A78, 0x3D5B79, 0x6D839A, 0x9EADBC, 0xFEFEFE, 0xFFFFFF};
  // Black at alpha 1 leaves the ground as it was, since 60 * 254 / 255 is 59.8 and rounds back to
  // 60. At alpha 254 even the brightest channel, 120 / 255, rounds down to 0.
  const Rgb over_black[] = {0x3C5A78, 0x3C5A78, 0x2D435A, 0x1E2D3C, 0x000000, 0x000000};
  EXPECT_TRUE(
      holds({1, 1, 7, 3}, [&](int x, int y) { return y == 0 ? over_white[x] : over_black[x]; }));
}

// The same pixels put with put_image and COPY_PUT land on the same page pixels, wherever they
// go and whatever the viewport.
TEST_F(ImageFileTest, CutToTheWindowAndViewportAsPutImageIs) {
  constexpr int kSide = 9;
  const std::string path = temp_path("square.png");
  save_pixbuf(make_pixbuf(kSide, kSide, smooth), path, "png");
  // The block that put_image reads: width, height, then one colour a pixel, row after row, so 2 +
  // 81 values here.
  std::vector<std::int32_t> block{kSide, kSide};
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const Rgb c = smooth(x, y);
      block.push_back(COLOR_RGB(c >> 16, c >> 8, c));
    }
  struct Case {
    // Left, top, right and bottom, as set_view_area takes them. The cases include one that reaches
    // past the window and one with its corners reversed.
    int view[4];
    int clip;
    // Counted from the viewport's corner. The extreme values would overflow a 32-bit int if simply
    // added to that corner: 30 + (INT_MAX - 3) passes INT_MAX by 27, and -30 + (INT_MIN + 1) falls
    // below INT_MIN.
    int left, top;
  };
  const Case cases[] = {
      {{0, 0, 40, 30}, 0, 4, 5},
      {{0, 0, 40, 30}, 0, -4, -6},
      {{0, 0, 40, 30}, 0, 35, 25},
      {{0, 0, 40, 30}, 0, 40, 0},
      {{10, 8, 20, 16}, 1, -2, -3},
      {{10, 8, 20, 16}, 1, 5, 4},
      {{10, 8, 20, 16}, 0, 5, 4},
      {{10, 8, 20, 16}, 1, 10, 0},
      {{-5, -5, 50, 50}, 1, 0, 0},
      {{20, 20, 10, 10}, 1, 0, 0},
      {{0, 0, 40, 30}, 0, INT_MAX, 0},
      {{0, 0, 40, 30}, 0, INT_MIN, INT_MIN},
      {{30, 20, 40, 30}, 0, INT_MAX - 3, 2},
      {{-30, 0, 40, 30}, 0, INT_MIN + 1, 0},
  };
  open_ground();
  const int loaded = get_current_window();
  open_ground();
  const int put = get_current_window();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.view[0] << "," << c.view[1] << " clip " << c.clip
                                      << " at " << c.left << "," << c.top);
    for (int window : {loaded, put}) {
      ASSERT_TRUE(select_window(window));
      // The viewport goes back to the whole window before the fill, so the one set by the case
      // before can neither shift nor cut the ground. The viewport under test comes after the fill.
      set_view_area(0, 0, 40, 30, 0);
      fill_ground();
      set_view_area(c.view[0], c.view[1], c.view[2], c.view[3], c.clip);
    }
    ASSERT_TRUE(select_window(put));
    put_image(c.left, c.top, block.data(), COPY_PUT);
    // A copy, not a reference: the other window is selected next, and the expected pixels must
    // stay put while that one is drawn on.
    const raster::Bitmap expected = bits();
    ASSERT_TRUE(select_window(loaded));
    ASSERT_TRUE(load_image(path.c_str(), c.left, c.top));
    const raster::Bitmap& got = bits();
    // Counting gives one failure a case instead of up to 1200, one for each pixel.
    int differ = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) differ += got.at(x, y) != expected.at(x, y);
    EXPECT_EQ(differ, 0);
  }
}

TEST_F(ImageFileTest, DrawsOnTheDrawingPageAndAsksForItsBoxToBeRepainted) {
  const std::string path = temp_path("square.png");
  save_pixbuf(make_pixbuf(6, 4, smooth), path, "png");
  open_ground();
  // Lets the paint asked for by opening and filling finish, so that the region read below comes
  // from load_image alone.
  wait_painted();
  {
    // Keeps the window thread from painting, and so emptying the region, before it is read. The
    // scope ends before wait_painted, which needs that thread to run again.
    WindowThreadHold hold;
    set_view_area(10, 10, 40, 30, 0);
    ASSERT_TRUE(load_image(path.c_str(), -3, 2));
    // The viewport's corner (10, 10) plus (-3, 2) is (7, 12), and a 6 x 4 picture ends at (13,
    // 16), half-open. Clipping is off, so the part left of the viewport is drawn too.
    EXPECT_EQ(region(), (raster::Rect{7, 12, 13, 16}));
  }
  wait_painted();
  EXPECT_TRUE(screen_shows_page());
  // A page that is not shown takes the picture and asks for no repaint.
  set_drawing_page(1);
  // Undoes the offset set above, so that the fill covers page 1 from its corner and the picture
  // lands at (1, 1) of the window.
  set_view_area(0, 0, 40, 30, 0);
  fill_ground();
  wait_painted();
  {
    WindowThreadHold hold;
    ASSERT_TRUE(load_image(path.c_str(), 1, 1));
    EXPECT_TRUE(region().empty());
  }
  EXPECT_TRUE(holds({1, 1, 7, 5}, smooth));
  // The first picture on page 0 began at (7, 12), so (1, 1) there still holds the ground unless
  // the second load went to the wrong page.
  EXPECT_EQ(page(0).bitmap().at(1, 1), kGround);
}

// A file that fails draws nothing and asks for no repaint.
TEST_F(ImageFileTest, FilesThatCannotBeReadDrawNothing) {
  const std::string png = temp_path("good.png");
  save_pixbuf(make_pixbuf(30, 20, smooth), png, "png");
  const std::string png_bytes = file_bytes(png);
  const std::string bmp = bmp_bytes({24, 30, 20, {}, smooth});
  const std::string gif = gif_bytes(30, 20, kPalette, {std::vector<std::uint8_t>(600, 2)});
  const std::string jpeg_path = temp_path("good.jpg");
  save_pixbuf(make_pixbuf(30, 20, smooth), jpeg_path, "jpeg");
  const std::string jpeg = file_bytes(jpeg_path);
  std::string corrupt_png = png_bytes;
  // XOR with a nonzero value always changes the byte. It lies in the middle of the file, far
  // behind the header, which is why the size can still be read.
  corrupt_png[png_bytes.size() / 2] = static_cast<char>(corrupt_png[png_bytes.size() / 2] ^ 0x55);
  // A PNG header declaring 30000 x 30000 pixels: within a window's sides, beyond its memory.
  std::string huge_png = png_bytes.substr(0, 33);
  const auto set_be32 = [](std::string& s, std::size_t at, std::uint32_t v) {
    // PNG numbers have their high byte first: 30000 is 0x7530, stored as 00 00 75 30.
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i));
  };
  set_be32(huge_png, 16, 30000);
  set_be32(huge_png, 20, 30000);
  // The CRC covers the chunk's type and data, 17 bytes from offset 12, and so must be computed
  // after both sides are set.
  set_be32(huge_png, 29, png_crc(huge_png.substr(12, 17)));
  huge_png += png_bytes.substr(33);
  std::string wide_bmp = bmp;
  // The width is a little-endian field of four bytes, low byte first. Its last byte, at offset 21,
  // is already zero from the width of 30.
  wide_bmp[18] = '\x40';  // 40000 pixels wide (0x9C40): wider than any window
  wide_bmp[19] = '\x9C';
  wide_bmp[20] = '\0';
  // BMP headers whose fields would have the decoder ask for gigabytes before reading on.
  std::string long_header = bmp;
  // Offset 17 is the high byte of the little-endian header size at 14, so the field becomes more
  // than 0x7F000000 bytes. Offset 49 below is likewise the high byte of the count of colours.
  long_header[17] = '\x7F';  // a header of 2 GB
  std::string many_colours = bmp_bytes({8, 30, 20, kPalette, [](int, int) { return 1u; }});
  many_colours[49] = '\x7F';  // 2 billion colours in the table
  const std::string tiff_path = temp_path("picture.tiff");
  save_pixbuf(make_pixbuf(30, 20, smooth), tiff_path, "tiff");
  const std::string xpm =
      "/* XPM */\nstatic char *p[] = {\n\"2 1 2 1\",\n\"a c #FF0000\",\n\"b c "
      "#00FF00\",\n\"ab\"};\n";

  struct Case {
    std::string name;
    std::string bytes;
    bool size_readable;  // whether image_file_size still finds the header's size
    std::string reason;  // what get_error_text says after the file's name; "": the decoder's text
  };
  const std::string damaged = "not a BMP, PNG, JPEG or GIF picture, or its header is damaged";
  const std::string early = "the file ends before the picture does";
  const Case cases[] = {
      {"empty file", "", false, damaged},
      {"truncated PNG", png_bytes.substr(0, png_bytes.size() - 30), true, early},
      {"truncated BMP", bmp.substr(0, bmp.size() - 40), true, early},
      {"truncated GIF", gif.substr(0, gif.size() - 20), true, ""},
      {"truncated JPEG", jpeg.substr(0, jpeg.size() / 2), true, early},
      {"header cut short", png_bytes.substr(0, 20), false, damaged},
      {"corrupt PNG", corrupt_png, true, ""},
      {"not a picture", std::string(300, 'x'), false, damaged},
      {"huge PNG", huge_png, true,
       "a picture of 30000 x 30000 pixels is larger than a window can be"},
      {"BMP wider than a window", wide_bmp, true,
       "a picture of 40000 x 20 pixels is larger than a window can be"},
      {"BMP header of 2 GB", long_header, false, "the BMP header is damaged"},
      {"BMP colour table of 2 billion entries", many_colours, false, "the BMP header is damaged"},
      {"TIFF", file_bytes(tiff_path), false,
       "pictures in tiff format are not read (only BMP, PNG, JPEG and GIF)"},
      {"XPM", xpm, false, "pictures in xpm format are not read (only BMP, PNG, JPEG and GIF)"},
  };
  open_ground();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One name for every case, whatever its contents: the BMP, GIF and TIFF bytes sit under .png
    // too, so the reasons expected cannot come from the extension.
    const std::string path = temp_path("bad.png");
    write_file(path, c.bytes);
    int width = -1, height = -1;
    EXPECT_EQ(image_file_size(path.c_str(), &width, &height), c.size_readable);
    fill_ground();
    wait_painted();
    WindowThreadHold hold;
    EXPECT_FALSE(load_image(path.c_str(), 0, 0));
    // Kept as a copy because the load_image_block call below replaces the error text, and the two
    // are then compared.
    const std::string said = get_error_text();
    const std::string prefix = "load_image: " + path + ": ";
    EXPECT_EQ(said.substr(0, prefix.size()), prefix);
    // An empty reason stands for a text chosen by the decoder, so the test asks just that
    // something follows the file name. The std::min keeps substr from throwing when the message is
    // shorter than the prefix.
    if (!c.reason.empty())
      EXPECT_EQ(said.substr(std::min(said.size(), prefix.size())), c.reason);
    else
      EXPECT_GT(said.size(), prefix.size()) << said;
    EXPECT_TRUE(region().empty());
    EXPECT_TRUE(holds({0, 0, 0, 0}, smooth));
    // Loading into a block refuses the same files for the same reasons.
    int block_width = -1, block_height = -1;
    EXPECT_EQ(load_image_block(path.c_str(), &block_width, &block_height), nullptr);
    EXPECT_EQ(get_last_error(), ERROR_FAILED);
    // From the first colon on, both messages must be the same: the name of the calling function is
    // all that may differ.
    EXPECT_EQ(get_error_text(), "load_image_block" + said.substr(said.find(':')));
    // Both started at -1, so the zeros show that a failed load writes the sizes.
    EXPECT_EQ(block_width, 0);
    EXPECT_EQ(block_height, 0);
  }
  wait_painted();
  const struct {
    std::string path;
    std::string reason;
  } unreadable[] = {{temp_path("missing.png"), "No such file or directory"},
                    {temp_path(""), "Is a directory"},
                    {"/dev/null", "not a regular file"}};
  for (const auto& [path, reason] : unreadable) {
    SCOPED_TRACE(path);
    WindowThreadHold hold;
    EXPECT_FALSE(load_image(path.c_str(), 0, 0));
    EXPECT_EQ(get_error_text(), "load_image: " + path + ": " + reason);
    EXPECT_FALSE(image_file_size(path.c_str(), nullptr, nullptr));
    EXPECT_EQ(get_error_text(), "image_file_size: " + path + ": " + reason);
    EXPECT_EQ(load_image_block(path.c_str(), nullptr, nullptr), nullptr);
    EXPECT_EQ(get_error_text(), "load_image_block: " + path + ": " + reason);
    EXPECT_TRUE(holds({0, 0, 0, 0}, smooth));
  }
}

TEST_F(ImageFileTest, NullArguments) {
  const std::string path = temp_path("small.png");
  save_pixbuf(make_pixbuf(3, 2, smooth), path, "png");
  EXPECT_TRUE(image_file_size(path.c_str(), nullptr, nullptr));
  int width = 0;
  EXPECT_TRUE(image_file_size(path.c_str(), &width, nullptr));
  EXPECT_EQ(width, 3);
  int height = 7, unset = 7;
  // Both outputs start at 7, which shows that they are set to 0 even when there is no file name to
  // look at.
  EXPECT_FALSE(image_file_size(nullptr, &unset, &height));
  EXPECT_STREQ(get_error_text(), "image_file_size: file_name is null");
  EXPECT_EQ(unset, 0);
  EXPECT_EQ(height, 0);
  open_ground();
  EXPECT_FALSE(load_image(nullptr, 0, 0));
  EXPECT_EQ(get_last_error(), -11);
  EXPECT_STREQ(get_error_text(), "load_image: file_name is null");
  EXPECT_TRUE(holds({0, 0, 0, 0}, smooth));
}

TEST_F(ImageFileTest, SavedPictureLoadsBackIntoAnotherWindowUnchanged) {
  ASSERT_GE(open_graph_window(64, 48, "saved", 0, 0, false, false), 0);
  for (int y = 0; y < 48; y += 3) {
    // With y from 0 to 45 the channels stay in range: y * 5 reaches 225 and 255 - y * 5 falls to
    // 30. The last lines end below the window, at y + 9 = 54.
    set_draw_color(COLOR_RGB(y * 5, 255 - y * 5, y * 2) | 0x1000000);
    draw_line(0, y, 63, y + 9);
  }
  select_fill(9, 12);
  fill_ellipse(30, 20, 14, 9);
  set_draw_color(14);
  draw_text_at(3, 3, "Back");
  const std::string path = temp_path("round.bmp");
  // The corners lie far past the window, so the saved rectangle has to be cut to its 64 x 48
  // pixels.
  ASSERT_TRUE(save_image(path.c_str(), 0, 0, INT_MAX, INT_MAX, false, nullptr));
  // Copied now, since open_ground makes another window current and bits() then refers to that
  // one's page.
  const raster::Bitmap saved = bits();
  open_ground(64, 48);
  ASSERT_TRUE(load_image(path.c_str(), 0, 0));
  int differ = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) differ += bits().at(x, y) != saved.at(x, y);
  EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace vesk::test
