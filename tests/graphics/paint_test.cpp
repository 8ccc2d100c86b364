// How a drawing reaches the screen: the repaint requests of the drawing calls, their union in the
// window's update region, and the paints that copy it from the shown page.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>

#include "graphics/window/paint.h"
#include "platform/desktop/headless/headless_backend.h"
#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

class PaintTest : public LibraryTest {
 protected:
  void SetUp() override {
    open_graph_window(200, 120, "paint", 0, 0, false, false);
    wait_painted();
  }
  static std::size_t presents() {
    return desktop::headless_backend()->presents(*current().window_handle);
  }
};

TEST_F(PaintTest, RepaintRequestIsInWindowCoordinates) {
  set_view_area(100, 50, 200, 120, 0);
  wait_painted();
  WindowThreadHold hold;
  draw_line(0, 0, 10, 10);
  EXPECT_EQ(region(), (raster::Rect{100, 50, 111, 61}));
  raster::Rect area{1, 2, 3, 4};
  refresh_area(&area);
  EXPECT_EQ(area, (raster::Rect{101, 52, 103, 54}));
}

// refresh_area hands back the whole converted area, and asks for the part of it in the window.
TEST_F(PaintTest, RefreshAreaIsCutToTheWindow) {
  struct Case {
    const char* what;
    raster::Rect area;
    raster::Rect converted;
    raster::Rect asked;
  };
  const Case cases[] = {
      {"inside", {1, 2, 3, 4}, {21, 12, 23, 14}, {21, 12, 23, 14}},
      {"over the right edge", {170, 0, 400, 5}, {190, 10, 420, 15}, {190, 10, 200, 15}},
      {"over the top left corner", {-50, -50, 1, 1}, {-30, -40, 21, 11}, {0, 0, 21, 11}},
      {"beyond the bottom", {0, 200, 5, 300}, {20, 210, 25, 310}, {}},
      {"at the ends of int",
       {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
       {INT_MIN + 20, INT_MIN + 10, INT_MAX, INT_MAX},
       {0, 0, 200, 120}},
      {"empty", {5, 5, 5, 9}, {25, 15, 25, 19}, {}},
  };
  set_view_area(20, 10, 199, 119, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wait_painted();
    WindowThreadHold hold;
    raster::Rect area = c.area;
    refresh_area(&area);
    EXPECT_EQ(area, c.converted);
    EXPECT_EQ(region(), c.asked);
  }
}

TEST_F(PaintTest, NullAreaAsksForTheWholeWindowEvenWithoutAutoRefresh) {
  WindowThreadHold hold;
  current().auto_refresh = false;
  draw_line(0, 0, 3, 3);
  EXPECT_TRUE(region().empty());
  refresh_area(nullptr);
  EXPECT_EQ(region(), (raster::Rect{0, 0, 200, 120}));
  current().auto_refresh = true;
}

// The repaint box of lines and bars near the ends of the int range, through a viewport: the
// part of the window their end points span, both corners included, nothing wrapped around.
TEST_F(PaintTest, RepaintBoxesAtExtremeCoordinatesAreCutToTheWindow) {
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

// A double-buffered window draws on a page it does not show: nothing is asked for or painted
// until that page is shown, and then the screen is that page.
TEST_F(PaintTest, DrawingOnAHiddenPagePaintsNothingUntilItIsShown) {
  close_graph_window(-1);
  open_graph_window(50, 50, "buffered", 0, 0, true, false);
  wait_painted();
  const std::size_t before = presents();
  {
    WindowThreadHold hold;
    draw_line(0, 0, 10, 10);
    draw_text_at(0, 0, "x");
    fill_bar(1, 1, 5, 5);
    refresh_area(nullptr);
    EXPECT_TRUE(region().empty());
  }
  wait_painted();
  EXPECT_EQ(presents(), before);
  EXPECT_EQ(page(1).bitmap().at(10, 10), 0xFFFFFFu);
  EXPECT_EQ(current().window_handle->screen().at(10, 10), 0u);
  set_shown_page(1);
  wait_painted();
  EXPECT_EQ(presents(), before + 1);
  EXPECT_TRUE(screen_shows_page());
}

// However many requests come between two paints, the window paints once, their union, and the
// screen then shows the page.
TEST_F(PaintTest, RequestsBetweenPaintsMakeOnePaintOfTheirUnion) {
  std::size_t before = 0;
  {
    WindowThreadHold hold;
    before = presents();
    draw_line(5, 5, 1, 9);
    fill_bar(150, 100, 160, 110);
    draw_text_at(60, 20, "cos");
    for (int i = 0; i < 1000; ++i) put_pixel(40 + i % 50, 60 + i / 50, i & 15);
    raster::Rect area{10, 70, 12, 72};
    refresh_area(&area);
    EXPECT_EQ(region(), (raster::Rect{1, 5, 161, 111}));
    EXPECT_EQ(presents(), before);
  }
  wait_painted();
  EXPECT_EQ(presents(), before + 1);
  EXPECT_TRUE(region().empty());
  ASSERT_TRUE(screen_shows_page());
  {
    // After the paint the next request starts a new union.
    WindowThreadHold hold;
    draw_line(20, 20, 22, 20);
    EXPECT_EQ(region(), (raster::Rect{20, 20, 23, 21}));
  }
}

// Once the whole window is asked for, lines, bars and pixels ask for nothing more until the
// paint; the paint takes that with the region, and the next drawing asks for its own box again.
TEST_F(PaintTest, AWholeWindowRequestLastsUntilThePaint) {
  struct Case {
    const char* what;
    void (*ask_for_all)();
  };
  const Case cases[] = {
      {"a bar over the window", [] { fill_bar(-5, -5, 300, 300); }},
      {"a line from corner to corner", [] { draw_line(0, 0, 199, 119); }},
      {"the request without an area", [] { refresh_area(nullptr); }},
      {"showing the page", [] { set_shown_page(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wait_painted();
    {
      WindowThreadHold hold;
      c.ask_for_all();
      ASSERT_EQ(region(), (raster::Rect{0, 0, 200, 120}));
      set_draw_color(static_cast<int>(presents() % 14) + 1);
      draw_line(30, 40, 35, 41);
      select_fill(1, 9);
      fill_bar(100, 10, 104, 14);
      set_position(10, 100);
      continue_line(60, 90);
      put_pixel(150, 70, 12);
      EXPECT_EQ(region(), (raster::Rect{0, 0, 200, 120}));
    }
    wait_painted();
    ASSERT_TRUE(screen_shows_page());
    {
      WindowThreadHold hold;
      draw_line(3, 4, 7, 4);
      EXPECT_EQ(region(), (raster::Rect{3, 4, 8, 5}));
      fill_bar(50, 60, 51, 62);
      EXPECT_EQ(region(), (raster::Rect{3, 4, 52, 63}));
      set_position(90, 30);
      continue_line(92, 33);
      EXPECT_EQ(region(), (raster::Rect{3, 4, 93, 63}));
      put_pixel(120, 100, 10);
      EXPECT_EQ(region(), (raster::Rect{3, 4, 121, 101}));
    }
    wait_painted();
    EXPECT_TRUE(screen_shows_page());
  }
}

TEST_F(PaintTest, TextOutsideTheWindowAsksForNothing) {
  WindowThreadHold hold;
  draw_text_at(500, 10, "far");
  draw_text_at(10, 10, "");
  EXPECT_TRUE(region().empty());
}

}  // namespace
}  // namespace vesk::test
