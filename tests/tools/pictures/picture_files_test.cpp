// The README's pictures keep every pixel: a picture written as PNG reads back exactly, with a
// palette of as few bits as its colours need up to 256 colours, as RGB beyond; and a picture file
// that cannot be read says why.
#include "picture_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "support/files.h"

namespace vesk::pictures {
namespace {

namespace fs = std::filesystem;

class PictureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vesk-pictures-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  fs::path dir_;
};

// A picture of the given size whose pixels take exactly `colors` values, spread over the channels
// so that every channel matters.
Picture with_colors(int width, int height, int colors) {
  Picture picture{width, height, {}};
  for (int i = 0; i < width * height; ++i) {
    const auto c = static_cast<std::uint32_t>(i % colors);
    picture.pixels.push_back((c * 0x9E3779B1u) & 0xFFFFFF);
  }
  return picture;
}

// The colour type and bit depth from a PNG file's header chunk.
struct PngHeader {
  int color_type = -1;
  int bit_depth = -1;
};

PngHeader png_header(const std::string& path) {
  const std::string bytes = vesk::test::file_bytes(path);
  if (bytes.size() < 26 || bytes.compare(12, 4, "IHDR") != 0) return {};
  return {static_cast<unsigned char>(bytes[25]), static_cast<unsigned char>(bytes[24])};
}

constexpr int kPalette = 3;
constexpr int kRgb = 2;

struct Case {
  int colors;
  int color_type;
  int bit_depth;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.colors << " colours";
}

class PngRoundTrip : public PictureFiles, public ::testing::WithParamInterface<Case> {};

TEST_P(PngRoundTrip, KeepsEveryPixelInTheSmallestForm) {
  const Case c = GetParam();
  // An odd width, so that packed rows end in part of a byte.
  const Picture picture = with_colors(37, 29, c.colors);
  std::string error;
  ASSERT_TRUE(write_png(path("p.png"), picture, error)) << error;

  const PngHeader header = png_header(path("p.png"));
  EXPECT_EQ(header.color_type, c.color_type);
  EXPECT_EQ(header.bit_depth, c.bit_depth);
  const auto read = read_picture(path("p.png"), error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->width, picture.width);
  EXPECT_EQ(read->height, picture.height);
  EXPECT_EQ(read->pixels, picture.pixels);
}

INSTANTIATE_TEST_SUITE_P(Colors, PngRoundTrip,
                         ::testing::Values(Case{1, kPalette, 1}, Case{2, kPalette, 1},
                                           Case{3, kPalette, 2}, Case{4, kPalette, 2},
                                           Case{5, kPalette, 4}, Case{16, kPalette, 4},
                                           Case{17, kPalette, 8}, Case{256, kPalette, 8},
                                           Case{257, kRgb, 8}, Case{1000, kRgb, 8}),
                         [](const auto& info) { return std::to_string(info.param.colors); });

TEST_F(PictureFiles, TheSamePictureIsWrittenTheSameWay) {
  // Only pixels decide the file: the palette's order does not follow the order pixels come in.
  Picture forward = with_colors(8, 8, 6);
  Picture backward = forward;
  std::reverse(backward.pixels.begin(), backward.pixels.end());
  std::string error;
  ASSERT_TRUE(write_png(path("a.png"), forward, error)) << error;
  ASSERT_TRUE(write_png(path("b.png"), forward, error)) << error;
  ASSERT_TRUE(write_png(path("c.png"), backward, error)) << error;
  EXPECT_EQ(vesk::test::file_bytes(path("a.png")), vesk::test::file_bytes(path("b.png")));
  const auto read = read_picture(path("c.png"), error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->pixels, backward.pixels);
}

TEST_F(PictureFiles, ReadsTheBmpFilesProgramsSave) {
  // A 2 x 2 bottom-up 24-bit BMP, rows padded to 4 bytes, as save_image writes them.
  const unsigned char bmp[] = {
      'B',  'M',  70,   0,    0,    0,    0, 0, 0, 0, 54, 0, 0, 0,  // file header
      40,   0,    0,    0,    2,    0,    0, 0, 2, 0, 0,  0, 1, 0,
      24,   0,    0,    0,    0,    0,  // info header ...
      16,   0,    0,    0,    0,    0,    0, 0, 0, 0, 0,  0, 0, 0,
      0,    0,    0,    0,    0,    0,            // ... to its end
      0x03, 0x02, 0x01, 0x06, 0x05, 0x04, 0, 0,   // bottom row (B, G, R)
      0x09, 0x08, 0x07, 0x0C, 0x0B, 0x0A, 0, 0};  // top row
  std::ofstream(path("p.bmp"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bmp), sizeof bmp);
  std::string error;
  const auto read = read_picture(path("p.bmp"), error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->width, 2);
  EXPECT_EQ(read->height, 2);
  EXPECT_EQ(read->pixels, (std::vector<std::uint32_t>{0x070809, 0x0A0B0C, 0x010203, 0x040506}));
}

TEST_F(PictureFiles, UnreadableFilesSayWhy) {
  std::string error;
  EXPECT_FALSE(read_picture(path("missing.png"), error));
  EXPECT_NE(error.find("missing.png"), std::string::npos) << error;

  std::ofstream(path("broken.png")) << "not a picture";
  error.clear();
  EXPECT_FALSE(read_picture(path("broken.png"), error));
  EXPECT_FALSE(error.empty());

  error.clear();
  EXPECT_FALSE(write_png(path("no-such-folder/p.png"), with_colors(2, 2, 2), error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace vesk::pictures
