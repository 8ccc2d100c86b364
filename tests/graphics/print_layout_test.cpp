// Where the title line and the picture go on a printed page, in printer pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "graphics/export/print_layout.h"

namespace vesk {
namespace {

// Checks how layout_print turns inches, a resolution per axis and the size of the picture's area
// into whole printer pixels. Each row of the table holds the inputs and the expected result, and
// one parameterised test runs them all with the same 0.75 inch offsets. A separate test passes
// input that must give an empty result, and one position at the very limit of int.
struct LayoutCase {
  const char* name;
  int dpi_x, dpi_y;
  double width_inches;
  int area_width, area_height;
  bool has_title;
  raster::Point title, picture;
  int picture_width, picture_height;
  // GoogleTest finds this by argument lookup and prints the row's name in its messages; otherwise
  // it would dump the struct's bytes.
  friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

class PrintLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PrintLayoutTest, PlacesTitleAndPictureWithTruncatingArithmetic) {
  const LayoutCase& c = GetParam();
  const auto layout = layout_print(c.dpi_x, c.dpi_y, c.width_inches, 0.75, 0.75, c.area_width,
                                   c.area_height, c.has_title);
  // Stops here on an empty result, because the lines below dereference it.
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->has_title, c.has_title);
  // A row without a title leaves its expected position at {}, which is only a filler and must not
  // be compared.
  if (c.has_title) EXPECT_EQ(layout->title, c.title);
  EXPECT_EQ(layout->picture, c.picture);
  EXPECT_EQ(layout->picture_width, c.picture_width);
  EXPECT_EQ(layout->picture_height, c.picture_height);
}

// Width uses the horizontal resolution and height the vertical one: 4.5 inches at 300 by 600 give
// 4.5 x 300 = 1350 and 4.5 x 480 / 640 x 600 = 2025. With a title the picture starts at 1.0 inch,
// otherwise at 0.75. Row names become test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    MenuCommands, PrintLayoutTest,
    ::testing::Values(
        LayoutCase{"TwoInchesAt600WithTitle",
                   600,
                   600,
                   2.0,
                   640,
                   480,
                   true,
                   {450, 450},
                   {450, 600},
                   1200,
                   900},
        LayoutCase{"FourAndAHalfInchesAt300By600",
                   300,
                   600,
                   4.5,
                   640,
                   480,
                   true,
                   {225, 450},
                   {225, 600},
                   1350,
                   2025},
        LayoutCase{
            "SevenInchesWithoutTitle", 600, 600, 7.0, 640, 480, false, {}, {450, 450}, 4200, 3150},
        // 481 x 4.5 x 600 / 641 = 2026.05...: dropped, not rounded.
        LayoutCase{"OddAreaTruncatesTheHeight",
                   600,
                   600,
                   4.5,
                   641,
                   481,
                   true,
                   {450, 450},
                   {450, 600},
                   2700,
                   2026},
        // 0.75 x 301 = 225.75 and 1.0 x 301: positions truncate too.
        LayoutCase{
            "PositionsTruncate", 301, 301, 2.0, 640, 480, true, {225, 225}, {225, 301}, 602, 451}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintLayout, RefusesWhatHasNoPlaceOnAPage) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Each call here spoils one argument of an otherwise usable set, so a failure points at the
  // check for that argument.
  EXPECT_FALSE(layout_print(0, 600, 2.0, 0.75, 0.75, 640, 480, true));
  EXPECT_FALSE(layout_print(600, 0, 2.0, 0.75, 0.75, 640, 480, true));
  EXPECT_FALSE(layout_print(-600, 600, 2.0, 0.75, 0.75, 640, 480, true));
  EXPECT_FALSE(layout_print(600, 600, nan, 0.75, 0.75, 640, 480, true));
  EXPECT_FALSE(layout_print(600, 600, 2.0, inf, 0.75, 640, 480, true));
  // 1e10 inches x 600 is 6e12 pixels, far beyond int, so the result must be empty rather than a
  // converted value.
  EXPECT_FALSE(layout_print(600, 600, 2.0, 0.75, 1e10, 640, 480, true));
  EXPECT_FALSE(layout_print(600, 600, 1e9, 0.75, 0.75, 640, 480, true));
  // A width of no inches or fewer: a picture with no place, even where it truncates to 0 pixels.
  EXPECT_FALSE(layout_print(600, 600, 0.0, 0.75, 0.75, 640, 480, true));
  EXPECT_FALSE(layout_print(600, 600, -4.0, 0.75, 0.75, 640, 480, true));
  EXPECT_FALSE(layout_print(600, 600, -inf, 0.75, 0.75, 640, 480, true));
  // The height is scaled by area height over area width, which has no value for a width of 0.
  EXPECT_FALSE(layout_print(600, 600, 2.0, 0.75, 0.75, 0, 480, true));
  // The largest position that still is an int is kept.
  const auto far = layout_print(1, 1, 2.0, 2147483647.0, 0.75, 640, 480, false);
  ASSERT_TRUE(far);
  // At 1 pixel per inch the offset passes through unchanged, and a double holds 2147483647
  // exactly, so no rounding blurs the limit.
  EXPECT_EQ(far->picture.x, 2147483647);
}

}  // namespace
}  // namespace vesk
