// Fill styles and bars.
#include <gtest/gtest.h>

#include <string>

#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

class FillTest : public LibraryTest {
 protected:
  void SetUp() override { open_graph_window(40, 30, "fill", 0, 0, false, false); }

  // Row y of page 0 from x0 to x1 (inclusive) as text: '#' for `ink`, '.' for black.
  static std::string row(int y, int x0, int x1, raster::Pixel ink) {
    // The ink is compared first, so an ink of 0 would read as '#'. A pixel that is neither ink nor
    // black becomes '?', which makes a stray colour fail the comparison instead of passing as
    // background.
    std::string s;
    for (int x = x0; x <= x1; ++x) {
      const raster::Pixel p = page(0).bitmap().at(x, y);
      s += p == ink ? '#' : p == 0 ? '.' : '?';
    }
    return s;
  }
};

TEST_F(FillTest, NoChangePatternAndBadNumbers) {
  select_fill(2, 3);
  const raster::Brush before = page(0).brush();
  current().last_error = 0;
  // Pattern 12 is accepted but keeps the earlier pattern, colour and brush, with last_error still
  // 0. The numbers in the loop below also change nothing, but they set last_error to -11.
  select_fill(12, 4);
  EXPECT_EQ(page(0).brush(), before);
  EXPECT_EQ(current().fill_pattern, 2);
  EXPECT_EQ(current().fill_color, 3);
  EXPECT_EQ(current().last_error, 0);
  for (int bad : {13, -1, 1000}) {
    current().last_error = 0;
    select_fill(bad, 4);
    EXPECT_EQ(current().last_error, -11) << bad;
    EXPECT_EQ(page(0).brush(), before) << bad;
    EXPECT_EQ(current().fill_pattern, 2) << bad;
    EXPECT_EQ(current().fill_color, 3) << bad;
  }
}

TEST_F(FillTest, BackgroundPatternTakesTheBackgroundColourOfTheMoment) {
  set_back_color(1);
  select_fill(0, 4);
  // Brush colours keep blue in the high byte while bitmap pixels keep red there: background colour
  // 1 is 0x800000 here and 0x000080 as a pixel in the hatch test. The brush is fixed when
  // select_fill runs, so the later set_back_color leaves it alone.
  EXPECT_EQ(page(0).brush(), raster::Brush::solid(0x800000));
  EXPECT_EQ(current().fill_pattern, 0);
  EXPECT_EQ(current().fill_color, 4);
  set_back_color(2);
  EXPECT_EQ(page(0).brush(), raster::Brush::solid(0x800000));
}

TEST_F(FillTest, BarIncludesBothCornersAndAsksForExactlyItsArea) {
  select_fill(1, 4);
  // Painting must be finished before the hold, otherwise region() could still contain the area of
  // earlier drawing.
  wait_painted();
  {
    WindowThreadHold hold;
    fill_bar(10, 10, 20, 20);
    EXPECT_EQ(region(), (raster::Rect{10, 10, 21, 21}));
  }
  // Both corners count, so 10 to 20 is 11 pixels each way and 11 * 11 = 121. The same count over
  // the whole window and inside the bar shows that nothing was written outside it.
  EXPECT_EQ(count_pixels(page(0).bitmap(), {0, 0, 40, 30}, 0x800000), 121);
  EXPECT_EQ(count_pixels(page(0).bitmap(), {10, 10, 21, 21}, 0x800000), 121);
  EXPECT_EQ(page(0).text_color(), 0xFFFFFFu);  // the drawing colour is back
  wait_painted();
  {
    WindowThreadHold hold;
    fill_bar(5, 5, 5, 9);
    EXPECT_EQ(region(), (raster::Rect{5, 5, 6, 10}));
  }
  EXPECT_EQ(count_pixels(page(0).bitmap(), {5, 5, 6, 10}, 0x800000), 5);
}

// Outside what a bar writes the screen already shows the page: only the written part is asked for.
TEST_F(FillTest, ClippedBarAsksOnlyForWhatItWrote) {
  select_fill(1, 4);
  set_view_area(10, 10, 29, 19, 1);  // clips to window x 10-28, y 10-18
  wait_painted();
  {
    WindowThreadHold hold;
    fill_bar(-5, -5, 100, 3);  // window (5, 5) to (110, 13)
    // The right and bottom of a region are exclusive: columns 10-28 and rows 10-13 remain after
    // clipping, 19 * 4 pixels.
    EXPECT_EQ(region(), (raster::Rect{10, 10, 29, 14}));
    fill_bar(40, 40, 50, 50);  // entirely outside the clip
    EXPECT_EQ(region(), (raster::Rect{10, 10, 29, 14}));
  }
  EXPECT_EQ(count_pixels(page(0).bitmap(), {0, 0, 40, 30}, 0x800000), 19 * 4);
  EXPECT_EQ(count_pixels(page(0).bitmap(), {10, 10, 29, 14}, 0x800000), 19 * 4);
}

TEST_F(FillTest, WholePageBarCoversTheLastColumnAndRow) {
  select_fill(1, 14);
  fill_bar(0, 0, 39, 29);
  EXPECT_EQ(count_pixels(page(0).bitmap(), {0, 0, 40, 30}, 0xFFFF00), 40 * 30);
}

TEST_F(FillTest, PatternNineAlternatesPairsShiftedEachRow) {
  select_fill(9, 4);
  fill_bar(0, 0, 15, 3);
  EXPECT_EQ(row(0, 0, 15, 0x800000), "##..##..##..##..");
  EXPECT_EQ(row(1, 0, 15, 0x800000), "..##..##..##..##");
  EXPECT_EQ(row(2, 0, 15, 0x800000), "##..##..##..##..");
  EXPECT_EQ(row(3, 0, 15, 0x800000), "..##..##..##..##");
}

TEST_F(FillTest, PatternsStayOnTheWindowGridWhateverTheBarOrOrigin) {
  select_fill(4, 15);
  fill_bar(3, 3, 10, 10);
  // Indexed by window coordinates modulo 8, so the bar at (3, 3) starts inside the pattern: its
  // first row is grid[3] read from column 3 and wrapped, "..###...".
  const std::string grid[] = {"###.....", "##.....#", "#.....##", ".....###",
                              "....###.", "...###..", "..###...", ".###...."};
  for (int y = 3; y <= 10; ++y) {
    std::string expected;
    for (int x = 3; x <= 10; ++x) expected += grid[y % 8][static_cast<std::size_t>(x % 8)];
    EXPECT_EQ(row(y, 3, 10, 0xFFFFFF), expected) << y;
  }
  // Pattern 0 wipes the page to the background. This comes before set_view_area, which would shift
  // the bar by (5, 6) and leave the top and left edges unwiped.
  select_fill(0, 0);
  fill_bar(0, 0, 39, 29);
  set_view_area(5, 6, 40, 30, 0);
  select_fill(4, 15);
  fill_bar(0, 0, 7, 7);  // window (5, 6) to (12, 13)
  for (int y = 6; y <= 13; ++y) {
    std::string expected;
    // The origin moves the bar but not the pattern: its first pixel, window (5, 6), is grid[6][5],
    // a '.', where a pattern tied to the origin would give grid[0][0], a '#'.
    for (int x = 5; x <= 12; ++x) expected += grid[y % 8][static_cast<std::size_t>(x % 8)];
    EXPECT_EQ(row(y, 5, 12, 0xFFFFFF), expected) << y;
  }
}

TEST_F(FillTest, HatchSpacesTakeTheBackgroundColour) {
  set_back_color(1);
  select_fill(7, 4);  // cross
  fill_bar(0, 0, 15, 15);
  const int red = count_pixels(page(0).bitmap(), {0, 0, 16, 16}, 0x800000);
  const int blue = count_pixels(page(0).bitmap(), {0, 0, 16, 16}, 0x000080);
  EXPECT_EQ(red + blue, 256);
  EXPECT_EQ(red, 4 * 15);  // four 8x8 cells, each a line across and one down sharing a pixel
}

TEST_F(FillTest, SelectFillChangesOnlyTheDrawingPage) {
  close_graph_window(-1);
  open_graph_window(20, 20, "buffered", 0, 0, true, false);
  select_fill(6, 2);
  // In this window drawing goes to page 1, so only that page takes the new brush.
  EXPECT_EQ(page(1).brush(), raster::Brush::hatched(raster::Hatch::falling, 0x008000));
  for (int i : {0, 2, 3}) EXPECT_EQ(page(i).brush(), raster::white_brush()) << i;
}

}  // namespace
}  // namespace vesk::test
