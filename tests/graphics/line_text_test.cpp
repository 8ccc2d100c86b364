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
    wait_painted();
  }
};

TEST_F(LineTextTest, RepaintRequestsAreTheEndPointsBoundingBox) {
  {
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
    continue_line(20, 5);
    EXPECT_EQ(region(), (raster::Rect{20, 5, 21, 6}));
  }
}

TEST_F(LineTextTest, RepaintRequestIsInWindowCoordinates) {
  set_view_area(100, 50, 200, 120, 0);
  wait_painted();
  WindowThreadHold hold;
  draw_line(0, 0, 10, 10);
  EXPECT_EQ(region(), (raster::Rect{100, 50, 111, 61}));
  raster::Rect area{1, 2, 3, 4};
  refresh_area(&area);
  EXPECT_EQ(area, (raster::Rect{101, 52, 103, 54}));
}

TEST_F(LineTextTest, NullAreaAsksForTheWholeWindowEvenWithoutAutoRefresh) {
  WindowThreadHold hold;
  current().auto_refresh = false;
  draw_line(0, 0, 3, 3);
  EXPECT_TRUE(region().empty());
  refresh_area(nullptr);
  EXPECT_EQ(region(), (raster::Rect{0, 0, 200, 120}));
  current().auto_refresh = true;
}

TEST_F(LineTextTest, ExtremeCoordinatesDrawWhatFallsInside) {
  draw_line(0, 0, INT_MAX, INT_MAX);
  draw_line(INT_MIN, 60, INT_MAX, 60);
  const raster::Bitmap& b = page(0).bitmap();
  for (int i = 0; i < 120; ++i) EXPECT_EQ(b.at(i, i), 0xFFFFFFu) << i;
  EXPECT_EQ(count_pixels(b, {0, 60, 200, 61}, 0xFFFFFF), 200);
  EXPECT_EQ(count_pixels(b, {0, 0, 200, 120}, 0xFFFFFF), 120 + 200 - 1);
  select_fill(1, 4);
  fill_bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(count_pixels(b, {0, 0, 200, 120}, 0x800000), 200 * 120);
  draw_text_at(INT_MAX, INT_MIN, "far away");
  EXPECT_EQ(count_pixels(b, {0, 0, 200, 120}, 0x800000), 200 * 120);
}

// The repaint box of lines and bars near the ends of the int range, through a viewport: the
// part of the window their end points span, both corners included, nothing wrapped around.
TEST_F(LineTextTest, RepaintBoxesAtExtremeCoordinatesAreCutToTheWindow) {
  struct Case {
    const char* what;
    int view_left, view_top;
    int x1, y1, x2, y2;
    bool bar;
    raster::Rect expected;
  };
  const Case cases[] = {
      {"line to INT_MAX", 0, 0, 10, 20, INT_MAX, INT_MAX, false, {10, 20, 200, 120}},
      {"line from INT_MIN", 0, 0, INT_MIN, INT_MIN, 5, 6, false, {0, 0, 6, 7}},
      {"line across, viewport", 100, 50, INT_MIN, 3, INT_MAX, 3, false, {0, 53, 200, 54}},
      {"line far left, viewport", 100, 50, INT_MIN, 0, -101, 0, false, {}},
      {"line ending left of the window", 100, 50, INT_MIN, 0, -100, 0, false, {0, 50, 1, 51}},
      {"bar over everything", 0, 0, INT_MIN, INT_MIN, INT_MAX, INT_MAX, true, {0, 0, 200, 120}},
      {"bar at INT_MAX, viewport", 100, 50, INT_MAX, INT_MAX, INT_MAX, INT_MAX, true, {}},
      {"bar into the corner, viewport",
       100,
       50,
       90,
       60,
       INT_MAX,
       INT_MAX,
       true,
       {190, 110, 200, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_view_area(c.view_left, c.view_top, 199, 119, 0);
    wait_painted();
    WindowThreadHold hold;
    if (c.bar) {
      fill_bar(c.x1, c.y1, c.x2, c.y2);
    } else {
      draw_line(c.x1, c.y1, c.x2, c.y2);
    }
    if (c.expected.empty()) {
      EXPECT_TRUE(region().empty()) << region();
    } else {
      EXPECT_EQ(region(), c.expected);
    }
  }
}

TEST_F(LineTextTest, OffPageDrawingOnADoubleBufferedWindowAsksForNoRepaint) {
  close_graph_window(-1);
  open_graph_window(50, 50, "buffered", 0, 0, true, false);
  wait_painted();
  WindowThreadHold hold;
  draw_line(0, 0, 10, 10);
  draw_text_at(0, 0, "x");
  fill_bar(1, 1, 5, 5);
  EXPECT_TRUE(region().empty());
  EXPECT_EQ(page(1).bitmap().at(10, 10), 0xFFFFFFu);
}

TEST_F(LineTextTest, FirstTextAppliesTheAlignmentOnceOnEveryPage) {
  for (int i = 0; i < 4; ++i) page(i).set_text_align(99);
  draw_text_at(0, 0, "");
  EXPECT_EQ(current().text_align_stale, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(page(i).text_align(), 0u) << i;
  page(0).set_text_align(8);
  draw_text_at(0, 0, "a");
  EXPECT_EQ(page(0).text_align(), 8u);  // not applied again
}

TEST_F(LineTextTest, FlagWordsOfEveryJustificationAndDirection) {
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
  select_fill(1, 4);
  fill_bar(0, 0, 199, 119);
  draw_text_at(52, 40, "cosine");
  const raster::Font font = raster::Font::system();
  const int width = static_cast<int>(font.text_width("cosine"));
  const raster::Bitmap& b = page(0).bitmap();
  const int ink = count_pixels(b, {52, 40, 52 + width, 56}, 0x80FFFF);  // colour 11
  const int back = count_pixels(b, {52, 40, 52 + width, 56}, 0);
  EXPECT_GT(ink, 0);
  EXPECT_EQ(ink + back, width * 16);
  EXPECT_EQ(count_pixels(b, {0, 0, 200, 120}, 0x800000), 200 * 120 - width * 16);
}

TEST_F(LineTextTest, TextIsPlacedAtTheViewportAndCutAtItsClip) {
  set_view_area(10, 20, 110, 70, 1);
  draw_text_at(0, 0, "AAAAAAAAAAAAAAAAAAAA");
  const raster::Bitmap& b = page(0).bitmap();
  EXPECT_EQ(count_pixels(b, {0, 0, 200, 120}, 0xFFFFFF),
            count_pixels(b, {10, 20, 110, 36}, 0xFFFFFF));
  EXPECT_GT(count_pixels(b, {10, 20, 20, 36}, 0xFFFFFF), 0);
  EXPECT_EQ(count_pixels(b, {0, 0, 10, 120}, 0xFFFFFF), 0);
}

// Text asks for the box it wrote, in window pixels, whatever the viewport, the alignment, the
// clip and auto_refresh; the screen then shows what the page holds.
TEST_F(LineTextTest, TextAsksForTheRepaintOfItsOwnBox) {
  const int width = static_cast<int>(raster::Font::system().text_width("sine"));
  struct Case {
    const char* what;
    int view_left, view_top, view_right, view_bottom, clip;
    int justify_x, justify_y;
    bool auto_refresh;
    raster::Rect expected;
  };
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
    wait_painted();
    {
      WindowThreadHold hold;
      current().auto_refresh = c.auto_refresh;
      draw_text_at(30, 40, "sine");
      EXPECT_EQ(region(), c.expected);
      current().auto_refresh = true;
    }
    wait_painted();
    ASSERT_TRUE(screen_shows_page());
  }
}

// Only the first drawing after a paint reaches the window (its lock, perhaps a wake-up); the
// rest is kept under the page lock, and the one paint shows all of it.
TEST_F(LineTextTest, DrawingsBetweenPaintsAskTheWindowOnceAndAllAreShown) {
  {
    WindowThreadHold hold;
    draw_line(5, 5, 1, 9);
    fill_bar(150, 100, 160, 110);
    draw_text_at(60, 20, "cos");
    EXPECT_EQ(current().window_handle->update_region(), (raster::Rect{1, 5, 6, 10}));
    EXPECT_EQ(region(), (raster::Rect{1, 5, 161, 111}));
  }
  wait_painted();
  EXPECT_TRUE(region().empty());
  ASSERT_TRUE(screen_shows_page());
  {
    // After the paint the next drawing asks the window again.
    WindowThreadHold hold;
    draw_line(20, 20, 22, 20);
    EXPECT_EQ(current().window_handle->update_region(), (raster::Rect{20, 20, 23, 21}));
  }
}

TEST_F(LineTextTest, TextOutsideTheWindowAsksForNothing) {
  WindowThreadHold hold;
  draw_text_at(500, 10, "far");
  draw_text_at(10, 10, "");
  EXPECT_TRUE(region().empty());
}

}  // namespace
}  // namespace vesk::test
