// Saving an area of a page as a bitmap file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "graphics/export/dib.h"
#include "support/files.h"
#include "support/graphics/library_fixture.h"
#include "support/pictures/bmp_reader.h"
#include "support/programs/privileges.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

// Checks that a saved area has the right size, layout and pixels, and that a save which fails
// harms no file already there. Most tests draw a picture with open_picture, save part of it to a
// temporary path, read the file back and compare it with the page through expect_area. Page and
// window lookups follow the current window, so whatever is needed from an earlier window has to be
// fetched before another is opened. The last two tests need no window: they check header
// arithmetic and the handling of an empty bitmap.
class SaveImageTest : public LibraryTest {
 protected:
  void open_picture(int width, int height, bool buffered = false) {
    open_graph_window(width, height, "save", 0, 0, buffered, false);
    for (int y = 0; y < height; y += 3) {
      set_draw_color(y % 16);
      draw_line(0, y, width - 1, y + 7);
    }
    select_fill(9, 12);
    fill_bar(width / 4, height / 4, width / 2, height / 2);
    set_draw_color(14);
    draw_text_at(3, 3, "Saved");
  }
  // Collects standard output only and drops the exit status, so a tool that is not installed gives
  // an empty string and fails the caller's comparison. If popen fails, the null pipe skips both
  // the loop and pclose.
  static std::string run(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buf[256];
    while (pipe && fgets(buf, sizeof buf, pipe.get())) out += buf;
    return out;
  }
  // The file's own size sets the loops, so a file that is too small would still match; the size
  // has to be checked separately.
  static void expect_area(const BmpFile& f, const raster::Bitmap& page, int left, int top) {
    for (int y = 0; y < f.pixels.height(); ++y)
      for (int x = 0; x < f.pixels.width(); ++x)
        ASSERT_EQ(f.pixels.at(x, y), page.at(left + x, top + y)) << x << "," << y;
  }
};

TEST_F(SaveImageTest, WholeWindowIsA24BitFileOfTheShownPage) {
  open_picture(640, 480);
  const std::string path = temp_path("whole.bmp");
  ASSERT_TRUE(save_image(path.c_str(), 0, 0, INT_MAX, INT_MAX, false, nullptr));
  const auto f = read_bmp(path);
  ASSERT_TRUE(f);
  // 640 pixels of 3 bytes make rows of 1920, already a multiple of 4; 480 rows give 921600 bytes,
  // and the 54 bytes of headers bring the file to 921654.
  EXPECT_EQ(f->bytes_on_disk, 921654u);
  EXPECT_EQ(f->file_size, 921654u);
  EXPECT_EQ(f->pixel_offset, 54u);
  EXPECT_EQ(f->image_size, 921600u);
  EXPECT_EQ(f->bit_count, 24);
  ASSERT_EQ(f->pixels.width(), 640);
  ASSERT_EQ(f->pixels.height(), 480);
  expect_area(*f, page(0).bitmap(), 0, 0);
}

TEST_F(SaveImageTest, SmallAreaRowsArePadded) {
  open_picture(64, 48);
  const std::string path = temp_path("small.bmp");
  ASSERT_TRUE(save_image(path.c_str(), 5, 6, 14, 15, false, nullptr));
  const auto f = read_bmp(path);
  ASSERT_TRUE(f);
  // Columns 5 to 14 are 10 pixels, or 30 bytes, padded to 32; 10 rows give 320 bytes, and 374 with
  // the headers.
  EXPECT_EQ(f->bytes_on_disk, 374u);
  EXPECT_EQ(f->image_size, 320u);
  expect_area(*f, page(0).bitmap(), 5, 6);
}

TEST_F(SaveImageTest, CornersInAnyOrderAndBeyondTheWindowAreClamped) {
  open_picture(64, 48);
  const struct {
    int x1, y1, x2, y2;
    raster::Rect area;
  } cases[] = {
      {14, 15, 5, 6, {5, 6, 15, 16}},         {5, 15, 14, 6, {5, 6, 15, 16}},
      {-5, -5, 10000, 10000, {0, 0, 64, 48}}, {INT_MIN, 10, INT_MIN, 20, {0, 10, 1, 21}},
      {70, 50, 80, 60, {63, 47, 64, 48}},
  };
  // The corners include their pixels while the expected rectangles exclude right and bottom. Each
  // coordinate is clamped by itself, so an area wholly outside still saves something: 70 to 80 on
  // a width of 64 becomes column 63 alone, and two INT_MIN become column 0.
  for (const auto& c : cases) {
    const std::string path = temp_path("area.bmp");
    ASSERT_TRUE(save_image(path.c_str(), c.x1, c.y1, c.x2, c.y2, false, nullptr));
    const auto f = read_bmp(path);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->pixels.width(), c.area.width()) << c.x1 << "," << c.y1;
    EXPECT_EQ(f->pixels.height(), c.area.height()) << c.x1 << "," << c.y1;
    expect_area(*f, page(0).bitmap(), c.area.left, c.area.top);
  }
}

TEST_F(SaveImageTest, ChoosesTheShownOrTheDrawingPage) {
  open_picture(32, 32, /*buffered=*/true);
  const std::string shown = temp_path("shown.bmp");
  const std::string drawn = temp_path("drawn.bmp");
  ASSERT_TRUE(save_image(shown.c_str(), 0, 0, 31, 31, false, nullptr));
  ASSERT_TRUE(save_image(drawn.c_str(), 0, 0, 31, 31, true, nullptr));
  expect_area(*read_bmp(shown), page(0).bitmap(), 0, 0);
  expect_area(*read_bmp(drawn), page(1).bitmap(), 0, 0);
  // Colour 14 of the text is yellow, 0xFFFF00; finding it shows that the drawing page was saved
  // with its picture and not as a blank page.
  EXPECT_GT(count_pixels(read_bmp(drawn)->pixels, {0, 0, 32, 32}, 0xFFFF00), 0);
}

TEST_F(SaveImageTest, AWindowHandleSavesThatWindow) {
  open_picture(20, 20);
  // Handle and page are taken while the first window is still current; after the next open the
  // same calls would give the other window's.
  auto* first = reinterpret_cast<WindowHandle>(current().window_handle);
  const raster::Bitmap first_page = page(0).bitmap();
  open_graph_window(30, 30, "other", 0, 0, false, false);
  const std::string path = temp_path("first.bmp");
  // The corner at 100 is clamped to the named window, so a width of 20 and not 30 shows which
  // window was saved.
  ASSERT_TRUE(save_image(path.c_str(), 0, 0, 100, 100, false, first));
  const auto f = read_bmp(path);
  ASSERT_EQ(f->pixels.width(), 20);
  expect_area(*f, first_page, 0, 0);
}

TEST_F(SaveImageTest, OtherToolsReadTheFile) {
  open_picture(64, 48);
  const std::string path = temp_path("tools.bmp");
  ASSERT_TRUE(save_image(path.c_str(), 0, 0, 63, 47, false, nullptr));
  EXPECT_NE(run("file -b " + path).find("PC bitmap"), std::string::npos);
  EXPECT_NE(run("file -b " + path).find("64 x 48 x 24"), std::string::npos);
  // Tests only the start of the answer, so a format name with a version digit after BMP passes
  // too.
  EXPECT_EQ(run("identify -format '%w %h %m' " + path).rfind("64 48 BMP", 0), 0u);
  // The pixel ImageMagick reads at a point of the picture equals the page's.
  const raster::Pixel p = page(0).bitmap().at(20, 15);
  char expected[64];
  // Red is the top byte of the 24-bit pixel, then green, then blue: 0xFFFF00 would read
  // "255,255,0". The point (20, 15) lies inside the bar, which spans 16 to 32 across and 12 to 24
  // down.
  std::snprintf(expected, sizeof expected, "%u,%u,%u", p >> 16, (p >> 8) & 0xFF, p & 0xFF);
  EXPECT_EQ(run("convert " + path +
                " -crop 1x1+20+15 -depth 8 -format "
                "'%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:"),
            expected);
}

TEST_F(SaveImageTest, AFailedWriteLeavesTheExistingFileAlone) {
  open_picture(64, 48);
  const std::string path = temp_path("kept.bmp");
  { std::ofstream(path) << "precious"; }
  EXPECT_FALSE(
      save_image((temp_path("missing-folder") + "/x.bmp").c_str(), 0, 0, 5, 5, false, nullptr));
  EXPECT_EQ(file_bytes(path), "precious");
  // A name naming a folder fails too, and leaves no temporary file behind.
  const auto folder = std::filesystem::path(path).parent_path();
  EXPECT_FALSE(save_image(folder.c_str(), 0, 0, 5, 5, false, nullptr));
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().rfind(".vesk-save", 0), std::string::npos);
}

TEST_F(SaveImageTest, AFolderThatCannotTakeTheNewFileKeepsTheOldOne) {
  // Root may write into any folder: the failure this test needs happens only to another user.
  if (::geteuid() == 0) return rerun_as_unprivileged_user();
  open_picture(64, 48);
  const std::string path = temp_path("kept.bmp");
  { std::ofstream(path) << "precious"; }
  // The file may be written, its folder not: a save that wrote the file in place would succeed
  // and could leave it half written; replacing it whole cannot happen, so the save fails.
  const auto folder = std::filesystem::path(path).parent_path();
  // Mode 0500 lets the folder be listed and entered but takes no new or renamed entries, while the
  // file in it stays writable.
  ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
  // The result is kept and checked later, so that the folder's mode is restored whatever the save
  // returns.
  const bool written = save_image(path.c_str(), 0, 0, 5, 5, false, nullptr);
  ::chmod(folder.c_str(), 0700);
  EXPECT_FALSE(written);
  EXPECT_EQ(file_bytes(path), "precious");
}

TEST_F(SaveImageTest, NullNameWritesNothing) {
  open_picture(16, 16);
  // No dialog answer is queued, so the null name ends as a cancelled save.
  EXPECT_FALSE(save_image(nullptr, 0, 0, 15, 15, false, nullptr));
}

TEST(DibTest, ColourTablesFollowTheBitCount) {
  const struct {
    int planes_bits;
    std::uint16_t bit_count;
    std::uint32_t colors;
  } cases[] = {{1, 1, 2},   {2, 4, 16},  {4, 4, 16},  {5, 8, 256},
               {8, 8, 256}, {16, 24, 0}, {24, 24, 0}, {32, 24, 0}};
  // Depths round up to the next of 1, 4, 8 and 24 bits, with 32 brought down to 24. A table has
  // two to the power of the bits entries, 4 bytes each, so 8 bits need 256 entries or 1024 bytes;
  // 24 bits need none.
  for (const auto& c : cases) {
    BitmapInfoHeader h;
    h.biBitCount = dib_bit_count(c.planes_bits);
    EXPECT_EQ(h.biBitCount, c.bit_count) << c.planes_bits;
    EXPECT_EQ(dib_color_count(h), c.colors) << c.planes_bits;
    EXPECT_EQ(dib_palette_bytes(h), c.colors * 4) << c.planes_bits;
  }
  BitmapInfoHeader used;
  used.biBitCount = 8;
  used.biClrUsed = 17;
  // A count given in the header wins over the 256 that 8 bits would imply.
  EXPECT_EQ(dib_color_count(used), 17u);
  // Offsets of the pixel rows: 8 bits per pixel gives 1078, 1 bit 62.
  BitmapInfoHeader eight;
  eight.biBitCount = 8;
  // 14 and 40 bytes of headers plus 256 entries of 4 bytes make 1078; with 2 entries, below, they
  // make 62.
  EXPECT_EQ(kFileHeaderBytes + kInfoHeaderBytes + dib_palette_bytes(eight), 1078u);
  BitmapInfoHeader one;
  one.biBitCount = 1;
  EXPECT_EQ(kFileHeaderBytes + kInfoHeaderBytes + dib_palette_bytes(one), 62u);
}

TEST(DibTest, BlockOfAnEmptyBitmapIsNullAndWritesNoFile) {
  EXPECT_FALSE(bitmap_to_dib(raster::Bitmap()).has_value());
  const auto path = std::filesystem::temp_directory_path() / "vesk-never-written.bmp";
  // The path lies in the shared temporary folder and is the same in every run, so a leftover has
  // to go before its absence can prove anything.
  std::filesystem::remove(path);
  EXPECT_FALSE(write_dib_file(std::nullopt, path.string()));
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace vesk::test
