// Colours, the viewport, the reset, pens and dash arrays.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "graphics/draw/drawing.h"
#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

// Exercises the drawing calls through one 200 by 100 window that is opened anew for each test. A
// call changes the window's record, and the tests then look at what reached the four pages: pen,
// text colour, background, origin and clip. Where the effect is visible they also read pixels of
// page 0. Dash fields written straight into the record have no effect on drawing until
// set_draw_color builds a new pen, so that call has to come between the two.
class DrawingStateTest : public LibraryTest {
 protected:
  void SetUp() override { open_graph_window(200, 100, "state", 0, 0, false, false); }
};

// Only 0 to 15 go through the palette. Any other value keeps its low 24 bits, so -256 (0xFFFFFF00)
// gives 0xFFFF00 and 0x01000005 gives 0x000005, not palette entry 5.
TEST_F(DrawingStateTest, PaletteConvertsOnlyZeroToFifteen) {
  const struct {
    Color color;
    std::int32_t rgb;
  } cases[] = {{0, 0x000000},  {6, 0x008080},    {15, 0xFFFFFF}, {16, 0x000010},
               {-1, 0xFFFFFF}, {-256, 0xFFFF00}, {1, 0x800000},  {0x01000005, 0x000005}};
  for (const auto& c : cases) EXPECT_EQ(palette_rgb(c.color), c.rgb) << c.color;
}

// COLOR_RGB is a constant expression that programs may use in initializers and case labels.
static_assert(COLOR_RGB(0x12, 0x34, 0x56) == 0x563412);

// A Color holds red in its low byte while a page pixel holds it in the high one, so put_pixel
// swaps red and blue and get_pixel swaps them back.
TEST_F(DrawingStateTest, ColorRgbPutsRedGreenAndBlueWhereThePagesReadThem) {
  const struct {
    int red, green, blue;
    Color color;            // what the macro gives, as get_pixel reads it back
    raster::Pixel on_page;  // the page's 0x00RRGGBB pixel
  } cases[] = {
      {0x12, 0x34, 0x56, 0x563412, 0x123456u}, {255, 0, 0, 0x0000FF, 0xFF0000u},
      {0, 255, 0, 0x00FF00, 0x00FF00u},        {0, 0, 255, 0xFF0000, 0x0000FFu},
      {16, 0, 0, 0x000010, 0x100000u},          // first red outside the palette
      {0x107, -1, 0x1FF, 0xFFFF07, 0x07FFFFu},  // only the low 8 bits of each count
      {255, 255, 255, 0xFFFFFF, 0xFFFFFFu},
  };
  // Each case gets its own column, so no case reads a pixel that another one wrote.
  int x = 0;
  for (const auto& c : cases) {
    const Color color = COLOR_RGB(c.red, c.green, c.blue);
    EXPECT_EQ(color, c.color) << c.red << "," << c.green << "," << c.blue;
    put_pixel(x, 0, color);
    EXPECT_EQ(page(0).bitmap().at(x, 0), c.on_page) << x;
    EXPECT_EQ(get_pixel(x, 0), color) << x;
    ++x;
  }
}

// COLOR_RGB(1, 0, 0) equals 1, which lies in the palette range. Bit 24 lifts the value out of that
// range and is dropped on conversion. get_pixel returns the colour without the bit, so passing its
// result back to put_pixel would draw blue.
TEST_F(DrawingStateTest, ColorRgbOfANearBlackRedIsAPaletteIndexUnlessBit24IsSet) {
  put_pixel(0, 0, COLOR_RGB(1, 0, 0));              // palette entry 1, blue
  put_pixel(1, 0, COLOR_RGB(1, 0, 0) | 0x1000000);  // the red (1, 0, 0) itself
  EXPECT_EQ(page(0).bitmap().at(0, 0), 0x000080u);
  EXPECT_EQ(page(0).bitmap().at(1, 0), 0x010000u);
  EXPECT_EQ(get_pixel(1, 0), COLOR_RGB(1, 0, 0));
}

TEST_F(DrawingStateTest, BackColorIsStoredAsGivenAndSetOnEveryPage) {
  set_back_color(4);
  EXPECT_EQ(current().back_color, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(page(i).background_color(), 0x000080u) << i;
}

TEST_F(DrawingStateTest, ViewAreaMovesTheOriginAndClipsEveryPage) {
  // Starts away from (0, 0), so the check below shows that setting the view area also resets the
  // position.
  set_position(5, 5);
  set_view_area(10, 20, 110, 70, 1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(page(i).origin(), (raster::Point{10, 20})) << i;
    EXPECT_EQ(page(i).current_position(), (raster::Point{0, 0})) << i;
    EXPECT_EQ(page(i).clip(), (raster::Rect{10, 20, 110, 70})) << i;
  }
  // The line runs from x 10 to 210 on the page. The clip's right edge is exclusive, so columns 10
  // to 109 remain, which are the 100 pixels counted below.
  draw_line(0, 0, 200, 0);
  const raster::Bitmap& b = page(0).bitmap();
  EXPECT_EQ(b.at(10, 20), 0xFFFFFFu);
  EXPECT_EQ(b.at(109, 20), 0xFFFFFFu);
  EXPECT_EQ(count_pixels(b, {110, 20, 200, 21}, 0xFFFFFF), 0);
  EXPECT_EQ(count_pixels(b, {0, 0, 200, 100}, 0xFFFFFF), 100);

  // A last argument of 0 removes the clip but still moves the origin: the end point (150, 1) lands
  // on (160, 21), beyond the former clip.
  set_view_area(10, 20, 110, 70, 0);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(page(i).clip().has_value()) << i;
  draw_line(0, 1, 150, 1);
  EXPECT_EQ(b.at(160, 21), 0xFFFFFFu);
}

TEST_F(DrawingStateTest, ResetRestoresTheDefaultsAndIsIdempotent) {
  set_back_color(3);
  set_view_area(5, 5, 50, 50, 1);
  set_draw_color(9);
  select_fill(13, 2);
  current().dash_style = 2;
  current().dash_bits = 0x1234;
  reset_drawing_state();
  auto check = [&] {
    WindowRecord& r = current();
    EXPECT_EQ(r.view_left, 0);
    EXPECT_EQ(r.view_right, 200);
    EXPECT_EQ(r.view_bottom, 100);
    EXPECT_EQ(r.view_clip, 0);
    EXPECT_EQ(r.back_color, 0);
    EXPECT_EQ(r.draw_color, 15);
    EXPECT_EQ(r.fill_pattern, 1);
    EXPECT_EQ(r.fill_color, 15);
    EXPECT_EQ(r.last_error, 0);
    EXPECT_EQ(r.dash_style, 0);
    EXPECT_EQ(r.dash_bits, 0x1234);  // the reset leaves the bit pattern alone
    EXPECT_EQ(r.pen_width, 1);
    EXPECT_EQ(r.justify_x, 0);
    EXPECT_EQ(r.justify_y, 2);
    EXPECT_NE(r.text_align_stale, 0);
    EXPECT_EQ(r.aspect_x, 10000);
    EXPECT_TRUE(r.auto_refresh);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(page(i).pen(), raster::white_pen());
      EXPECT_EQ(page(i).brush(), raster::white_brush());
      EXPECT_EQ(page(i).text_color(), 0xFFFFFFu);
      EXPECT_EQ(page(i).background_color(), 0u);
      EXPECT_FALSE(page(i).clip().has_value());
    }
  };
  check();
  // The second reset starts from state that is already at its defaults and must leave the same
  // values.
  reset_drawing_state();
  check();
}

TEST_F(DrawingStateTest, DrawColorSetsTextColorAndANewPenOnEveryPage) {
  set_draw_color(11);
  EXPECT_EQ(current().draw_color, 11);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(page(i).text_color(), 0xFFFF80u);
    EXPECT_EQ(page(i).pen().color, 0xFFFF80u);
    EXPECT_EQ(page(i).pen().width, 1);
    EXPECT_EQ(page(i).pen().dashes, (raster::DashArray{2, {16, 0}}));
  }
  set_draw_color(-1);
  EXPECT_EQ(page(2).pen().color, 0xFFFFFFu);
}

TEST_F(DrawingStateTest, DashStylesReachThePenAtTheNextDrawColor) {
  const raster::DashArray expected[] = {
      {2, {16, 0}}, {2, {3, 4}}, {4, {3, 4, 7, 4}}, {2, {7, 4}}, {2, {7, 9}}};
  // The low half, 0x00FF, yields the {7, 9} expected for style 4, the one style here that takes
  // its dashes from the bits.
  current().dash_bits = 0x7FFF00FF;  // only the low 16 bits count
  for (int style = 0; style <= 4; ++style) {
    current().dash_style = style;
    set_draw_color(7);
    EXPECT_EQ(page(3).pen().dashes, expected[style]) << style;
  }
  current().dash_style = 2;
  set_draw_color(15);
  draw_line(0, 50, 30, 50);
  std::string drawn;
  for (int x = 0; x <= 30; ++x) drawn += page(0).bitmap().at(x, 50) ? '#' : '.';
  // A dash entry n draws n + 1 pixels and a gap entry n leaves n - 1 blank. {3, 4, 7, 4} therefore
  // gives 4 on, 3 off, 8 on, 3 off, and repeats after 18 pixels.
  EXPECT_EQ(drawn, "####...########...####...######");
}

// Reading starts at the lowest set bit and wraps after bit 15. A run of n set bits becomes n - 1
// and a run of n clear bits n + 1. A run is split where the reading starts: 0xF00F ends with a
// dash of 3 and a gap of 1 for no clear bits. Zero gives the same {0, 16} as a single bit.
TEST_F(DrawingStateTest, DashesFromBitsFollowTheTable) {
  const struct {
    std::int32_t bits;
    std::vector<int> entries;
  } cases[] = {
      {0xFFFF, {15, 1}},
      {0x7FFF, {14, 2}},
      {0x00FF, {7, 9}},
      {0xFF00, {7, 9}},
      {0x0FF0, {7, 9}},
      {0x0F0F, {3, 5, 3, 5}},
      {0xF0F0, {3, 5, 3, 5}},
      {0xF00F, {3, 9, 3, 1}},
      {0x3333, {1, 3, 1, 3, 1, 3, 1, 3}},
      {0xCCCC, {1, 3, 1, 3, 1, 3, 1, 3}},
      {0x1111, {0, 4, 0, 4, 0, 4, 0, 4}},
      {0x5555, {0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2}},
      {0xAAAA, {0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2}},
      {0x1234, {0, 2, 1, 4, 0, 3, 0, 6}},
      {0x8001, {0, 15, 0, 1}},
      {0x0001, {0, 16}},
      {0x8000, {0, 16}},
      {0x0000, {0, 16}},
      {0x123400FF, {7, 9}},  // bits above bit 15 do not count
  };
  for (const auto& c : cases) {
    current().dash_bits = c.bits;
    raster::DashArray out;
    raster::DashArray& result = dashes_from_bits(out);
    EXPECT_EQ(&result, &out);
    // Stops the test on a wrong count, because the loop below uses out.count to index c.entries.
    ASSERT_EQ(out.count, static_cast<int>(c.entries.size())) << std::hex << c.bits;
    int sum = 0;
    for (int i = 0; i < out.count; ++i) {
      EXPECT_EQ(out.entries[static_cast<std::size_t>(i)], c.entries[static_cast<std::size_t>(i)])
          << std::hex << c.bits << " entry " << i;
      sum += out.entries[static_cast<std::size_t>(i)];
    }
    EXPECT_EQ(sum, 16) << std::hex << c.bits;
  }
}

TEST_F(DrawingStateTest, EveryBitPatternDrawsOnePixelPerSetBit) {
  // By the end-cap rule each set bit of the pattern is one drawn pixel, bit 0 first, once the
  // pattern has been rotated to start with a dash.
  current().dash_style = 4;
  // Zero would not fit this rule, since its {0, 16} draws a pixel although no bit is set.
  for (std::int32_t bits : {0x1234, 0xF00F, 0x5555, 0x0FF0, 0x8001, 0x0001}) {
    current().dash_bits = bits;
    set_draw_color(15);
    select_fill(0, 0);
    // Paints over the previous pattern's line, whose pixels would otherwise show in this one's
    // gaps.
    fill_bar(0, 0, 199, 99);
    draw_line(0, 10, 31, 10);
    const int t = std::countr_zero(static_cast<unsigned>(bits));
    for (int x = 0; x < 32; ++x) {
      // For 0x1234, t is 2: x 0 tests bit 2, x 2 tests bit 4 and x 14 wraps to bit 0. The 32
      // pixels cover the pattern twice.
      const bool bit = (bits >> ((x + t) % 16)) & 1;
      EXPECT_EQ(page(0).bitmap().at(x, 10) != 0, bit) << std::hex << bits << " x " << std::dec << x;
    }
  }
}

}  // namespace
}  // namespace vesk::test
