// The Morrow plot: drawn in a window here, saved, and checked against the picture it must be;
// and the demo program run to its end without a display.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "plot.h"
#include "support/graphics/library_fixture.h"
#include "support/pictures/bmp_reader.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

constexpr raster::Pixel kWhite = 0xFFFFFF;
constexpr raster::Pixel kLightCyan = 0x80FFFF;   // colour 11
constexpr raster::Pixel kLightGreen = 0x80FF80;  // colour 10

class MorrowTest : public LibraryTest {
 protected:
  void SetUp() override {
    ASSERT_GE(open_graph_window(640, 480, "Morrow", 0, 0, false, true), 0);
    draw_morrow_plot();
    const std::string path = temp_path("morrow.bmp");
    ASSERT_TRUE(save_image(path.c_str(), 0, 0, 639, 479, false, nullptr));
    auto file = read_bmp(path);
    ASSERT_TRUE(file);
    picture_ = std::move(file->pixels);
  }

  raster::Pixel at(int x, int y) const { return picture_.at(x, y); }
  std::set<int> white_columns(int row, int skip_from, int skip_to) const {
    std::set<int> s;
    for (int x = 0; x < 640; ++x)
      if ((x < skip_from || x >= skip_to) && at(x, row) == kWhite) s.insert(x);
    return s;
  }
  std::set<int> white_rows(int column) const {
    std::set<int> s;
    for (int y = 0; y < 480; ++y)
      if (at(column, y) == kWhite) s.insert(y);
    return s;
  }

  raster::Bitmap picture_;
};

std::set<int> minor_columns() {
  std::set<int> s;
  const double pi = 4 * std::atan(1.0);
  for (double x = -3.1; x < pi; x += 0.1) s.insert(static_cast<int>(x / pi * 319 + 320.5));
  return s;
}

const std::set<int> kMajorColumns{15, 117, 218, 320, 422, 523, 625};
const std::set<int> kMajorRows{1, 61, 121, 180, 240, 300, 360, 419, 479};

std::set<int> minor_rows() {
  std::set<int> s;
  for (int i = 0; i <= 40; ++i)
    s.insert(i == 40 ? 479 : static_cast<int>((-1 + i * 0.05) * 239 + 240.5));
  return s;
}

TEST_F(MorrowTest, HorizontalTicksStandAtTheirColumns) {
  const std::set<int> minor = minor_columns();
  ASSERT_EQ(minor.size(), 63u);
  EXPECT_EQ(*minor.begin(), 5);
  EXPECT_EQ(*std::next(minor.begin()), 15);
  EXPECT_EQ(*std::next(minor.begin(), 2), 26);
  EXPECT_EQ(*minor.rbegin(), 635);
  // Row 237 crosses every tick; the labels of the vertical axis lie in columns 284 to 319.
  std::set<int> expected;
  for (int c : minor)
    if (c < 284 || c >= 321) expected.insert(c);
  expected.insert(320);
  EXPECT_EQ(white_columns(237, 284, 320), expected);
  // Row 232 crosses the major ticks only.
  std::set<int> major_expected;
  for (int c : kMajorColumns)
    if (c < 284 || c >= 320) major_expected.insert(c);
  EXPECT_EQ(white_columns(232, 284, 320), major_expected);
  EXPECT_TRUE(white_columns(229, 284, 321).empty());
}

TEST_F(MorrowTest, VerticalTicksStandAtTheirRows) {
  const std::set<int> minor = minor_rows();
  ASSERT_EQ(minor.size(), 41u);
  EXPECT_EQ(*minor.begin(), 1);
  EXPECT_EQ(*std::next(minor.begin()), 13);
  EXPECT_EQ(*std::next(minor.begin(), 2), 25);
  EXPECT_EQ(*std::prev(minor.end(), 2), 467);
  std::set<int> both = minor;
  both.insert(kMajorRows.begin(), kMajorRows.end());
  // Columns 324 and 325 are clear of the "0" label below the axis. The sine crosses them once,
  // in a different row each, and the cosine's top covers row 1 of both.
  both.erase(1);
  std::set<int> seen = white_rows(324);
  for (int r : white_rows(325)) seen.insert(r);
  EXPECT_EQ(seen, both);
  EXPECT_EQ(at(325, 1), kLightGreen);
  EXPECT_EQ(white_rows(328), kMajorRows);
  EXPECT_EQ(white_rows(331), std::set<int>{240});
}

TEST_F(MorrowTest, AxesRunAcrossTheWindowUnderTheCurves) {
  // The cells of the "0.00" label, drawn at (288, 232), cover the axis from column 288 on.
  const int label_end = 288 + static_cast<int>(raster::Font::system().text_width("0.00"));
  for (int x = 0; x < 640; ++x) {
    if (x >= 288 && x < label_end) continue;
    const raster::Pixel p = at(x, 240);
    EXPECT_TRUE(p == kWhite || p == kLightCyan || p == kLightGreen) << x;
  }
  for (int y = 0; y < 480; ++y) {
    const raster::Pixel p = at(320, y);
    EXPECT_TRUE(p == kWhite || p == kLightCyan || p == kLightGreen) << y;
  }
}

TEST_F(MorrowTest, CurvesStartEndAndReachTheirExtremes) {
  EXPECT_EQ(at(1, 240), kLightCyan);    // sine at -pi
  EXPECT_EQ(at(1, 479), kLightGreen);   // cosine at -pi
  EXPECT_EQ(at(639, 240), kLightCyan);  // sine at pi
  EXPECT_EQ(at(639, 479), kLightGreen);
  EXPECT_EQ(at(160, 479), kLightCyan);  // sine's minimum
  EXPECT_EQ(at(480, 1), kLightCyan);    // sine's maximum
  EXPECT_EQ(at(320, 1), kLightGreen);   // cosine's maximum, over the axis
  for (int y = 0; y < 480; ++y) {
    EXPECT_NE(at(0, y), kLightCyan) << y;
    EXPECT_NE(at(0, y), kLightGreen) << y;
  }
  for (int x = 0; x < 640; ++x) {
    EXPECT_NE(at(x, 0), kLightCyan);
    EXPECT_NE(at(x, 0), kLightGreen);
  }
}

TEST_F(MorrowTest, LabelsFillTheirBoxesAndEndLeftOfTheAxis) {
  const raster::Font font = raster::Font::system();
  const struct {
    const char* text;
    int x, y;
    raster::Pixel ink;
  } labels[] = {
      {"cosine", 202, 40, kLightCyan}, {"sine", 235, 340, kLightGreen}, {"0.00", 288, 232, kWhite},
      {"-0.25", 284, 295, kWhite},     {"-1.00", 284, 474, kWhite},     {"0.75", 288, 53, kWhite},
      {"-3", 7, 245, kWhite},          {"3", 621, 245, kWhite},
  };
  for (const auto& l : labels) {
    const int w = static_cast<int>(font.text_width(l.text));
    const raster::Rect box =
        raster::Rect{l.x, l.y, l.x + w, l.y + 16}.intersected({0, 0, 640, 480});
    const int ink = count_pixels(picture_, box, l.ink);
    const int background = count_pixels(picture_, box, 0);
    // The curves are drawn after the axis labels and may cross them ("-3" lies on the sine).
    const int curves = l.ink == kWhite ? count_pixels(picture_, box, kLightCyan) +
                                             count_pixels(picture_, box, kLightGreen)
                                       : 0;
    EXPECT_GT(ink, 0) << l.text;
    EXPECT_EQ(ink + background + curves, box.width() * box.height()) << l.text;
    if (l.x >= 284 && l.x < 320) EXPECT_LT(l.x + w, 320) << l.text;
  }
  // The top label, at (288, -7), is cut at the window's top edge.
  EXPECT_GT(count_pixels(picture_, {288, 0, 320, 9}, kWhite), 0);
}

TEST(MorrowProgramTest, RunsHeadlessToTheEndWhenInputEnds) {
  const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + VESK_BINARY_DIR +
                              "/demo/morrow </dev/null 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buf[256];
  while (fgets(buf, sizeof buf, pipe)) output += buf;
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("Press any key to continue . . . "), std::string::npos) << output;
}

}  // namespace
}  // namespace vesk::test
