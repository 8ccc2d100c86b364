// Lines, the current position, repaint requests and text.
#include <gtest/gtest.h>

#include <climits>

#include "graphics/draw/drawing.h"
#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

class LineTextTest : public LibraryTest {
 protected:
  void SetUp() override {
    open_graph_window(200, 120, "lines", 0, 0, false, false);
    // Lets the repaint work of the opening finish first, so that a region read later holds only
    // what the test itself asked for.
    wait_painted();
  }
};

// Boxes leave out their right and bottom edges, so the line from (5, 5) to (1, 9) asks for {1, 5,
// 6, 10}. draw_line leaves the current position alone, while continue_line starts there and moves
// it to its end point.
TEST_F(LineTextTest, RepaintRequestsAreTheEndPointsBoundingBox) {
  {
    // While the window thread is held it cannot paint the request away before region() is read;
    // the block ends the hold before wait_painted() needs that thread.
    WindowThreadHold hold;
    set_position(7, 7);
    draw_line(5, 5, 1, 9);
    EXPECT_EQ(region(), (raster::Rect{1, 5, 6, 10}));
    EXPECT_EQ(page(0).current_position(), (raster::Point{7, 7}));
  }
  wait_painted();
  {
    WindowThreadHold hold;
    set_position(10, 10);
    EXPECT_TRUE(region().empty());  // moving the position asks for nothing
    continue_line(20, 5);
    EXPECT_EQ(region(), (raster::Rect{10, 5, 21, 11}));
    EXPECT_EQ(page(0).current_position(), (raster::Point{20, 5}));
  }
  wait_painted();
  {
    WindowThreadHold hold;
    // The position is still (20, 5) from the block above, so this line has no length and asks for
    // a single pixel.
    continue_line(20, 5);
    EXPECT_EQ(region(), (raster::Rect{20, 5, 21, 6}));
  }
}

TEST_F(LineTextTest, ExtremeCoordinatesDrawWhatFallsInside) {
  draw_line(0, 0, INT_MAX, INT_MAX);
  draw_line(INT_MIN, 60, INT_MAX, 60);
  const raster::Bitmap& b = page(0).bitmap();
  for (int i = 0; i < 120; ++i) EXPECT_EQ(b.at(i, i), 0xFFFFFFu) << i;
  EXPECT_EQ(count_pixels(b, {0, 60, 200, 61}, 0xFFFFFF), 200);
  // The diagonal has 120 pixels on the page and the row 200; they share (60, 60), which counts
  // once.
  EXPECT_EQ(count_pixels(b, {0, 0, 200, 120}, 0xFFFFFF), 120 + 200 - 1);
  select_fill(1, 4);
  fill_bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(count_pixels(b, {0, 0, 200, 120}, 0x800000), 200 * 120);
  draw_text_at(INT_MAX, INT_MIN, "far away");
  EXPECT_EQ(count_pixels(b, {0, 0, 200, 120}, 0x800000), 200 * 120);
}

TEST_F(LineTextTest, FirstTextAppliesTheAlignmentOnceOnEveryPage) {
  // 99 differs from the expected 0, so a page that the first text passed over would show.
  for (int i = 0; i < 4; ++i) page(i).set_text_align(99);
  draw_text_at(0, 0, "");
  EXPECT_EQ(current().text_align_stale, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(page(i).text_align(), 0u) << i;
  // The stale flag is now clear, so a value set directly on the page must survive the next text.
  page(0).set_text_align(8);
  draw_text_at(0, 0, "a");
  EXPECT_EQ(page(0).text_align(), 8u);  // not applied again
}

TEST_F(LineTextTest, FlagWordsOfEveryJustificationAndDirection) {
  // Both tables are indexed [jx][jy]. A horizontal entry is 0, 6 or 2 by jx plus 8, 24 or 0 by jy,
  // so jx 1 with jy 0 gives 6 + 8 = 14. The vertical table is the same one with its indexes
  // swapped.
  const unsigned horizontal[3][3] = {{8, 24, 0}, {14, 30, 6}, {10, 26, 2}};
  const unsigned vertical[3][3] = {{8, 14, 10}, {24, 30, 26}, {0, 6, 2}};
  for (int direction : {0, 1}) {
    for (int jx = 0; jx < 3; ++jx) {
      for (int jy = 0; jy < 3; ++jy) {
        WindowRecord& r = current();
        r.justify_x = jx;
        r.justify_y = jy;
        r.text_orientation = direction;
        apply_text_align(r);
        const unsigned expected = direction == 0 ? horizontal[jx][jy] : vertical[jx][jy];
        for (int i = 0; i < 4; ++i)
          EXPECT_EQ(page(i).text_align(), expected) << direction << jx << jy << " page " << i;
      }
    }
  }
}

TEST_F(LineTextTest, TextTakesTheDrawColourOnOpaqueCells) {
  set_draw_color(11);
  // A background unlike both the ink and the black of the cells lets the counts below tell the
  // three apart.
  select_fill(1, 4);
  fill_bar(0, 0, 199, 119);
  draw_text_at(52, 40, "cosine");
  const raster::Font font = raster::Font::system();
  const int width = static_cast<int>(font.text_width("cosine"));
  const raster::Bitmap& b = page(0).bitmap();
  const int ink = count_pixels(b, {52, 40, 52 + width, 56}, 0x80FFFF);  // colour 11
  const int back = count_pixels(b, {52, 40, 52 + width, 56}, 0);
  EXPECT_GT(ink, 0);
  // Ink and black together fill the whole box, so no background shows through between the letters.
  EXPECT_EQ(ink + back, width * 16);
  EXPECT_EQ(count_pixels(b, {0, 0, 200, 120}, 0x800000), 200 * 120 - width * 16);
}

TEST_F(LineTextTest, TextIsPlacedAtTheViewportAndCutAtItsClip) {
  set_view_area(10, 20, 110, 70, 1);
  draw_text_at(0, 0, "AAAAAAAAAAAAAAAAAAAA");
  const raster::Bitmap& b = page(0).bitmap();
  // Equal counts over the page and over the 16-row strip inside the viewport mean that no ink fell
  // outside the strip.
  EXPECT_EQ(count_pixels(b, {0, 0, 200, 120}, 0xFFFFFF),
            count_pixels(b, {10, 20, 110, 36}, 0xFFFFFF));
  EXPECT_GT(count_pixels(b, {10, 20, 20, 36}, 0xFFFFFF), 0);
  EXPECT_EQ(count_pixels(b, {0, 0, 10, 120}, 0xFFFFFF), 0);
}

// Text asks for the box it wrote, in window pixels, whatever the viewport, the alignment, the
// clip and auto_refresh; the screen then shows what the page holds.
TEST_F(LineTextTest, TextAsksForTheRepaintOfItsOwnBox) {
  // Measured from the font, so the expected boxes follow its real width.
  const int width = static_cast<int>(raster::Font::system().text_width("sine"));
  struct Case {
    const char* what;
    int view_left, view_top, view_right, view_bottom, clip;
    int justify_x, justify_y;
    bool auto_refresh;
    raster::Rect expected;
  };
  // The text is always drawn at (30, 40) and is 16 rows high. The viewport case adds its origin,
  // giving 130 and 90; the centred case ends at row 40 instead of starting there; the clipped case
  // stops at 40 and 50.
  const Case cases[] = {
      {"top left", 0, 0, 200, 120, 0, 0, 2, true, {30, 40, 30 + width, 56}},
      {"viewport", 100, 50, 200, 120, 0, 0, 2, true, {130, 90, 130 + width, 106}},
      {"centred, bottom",
       0,
       0,
       200,
       120,
       0,
       1,
       0,
       true,
       {30 - width / 2, 40 - 16, 30 - width / 2 + width, 40}},
      {"clipped", 0, 0, 40, 50, 1, 0, 2, true, {30, 40, 40, 50}},
      {"without auto_refresh", 0, 0, 200, 120, 0, 0, 2, false, {30, 40, 30 + width, 56}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_drawing_state();
    set_view_area(c.view_left, c.view_top, c.view_right, c.view_bottom, c.clip);
    set_text_align(c.justify_x, c.justify_y);
    // Clears requests left by the setup above, so the region holds the text's box alone.
    wait_painted();
    {
      WindowThreadHold hold;
      current().auto_refresh = c.auto_refresh;
      draw_text_at(30, 40, "sine");
      EXPECT_EQ(region(), c.expected);
      // Restored before the next case, which goes on using the same window.
      current().auto_refresh = true;
    }
    wait_painted();
    ASSERT_TRUE(screen_shows_page());
  }
}

}  // namespace
}  // namespace vesk::test
