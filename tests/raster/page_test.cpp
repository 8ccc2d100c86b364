/*
 * Checks the drawing state a page holds and how it maps points, without looking at pixels. Each
 * setter returns the value it replaces, so a caller can put the old one back, and the tests chain
 * calls to see both the old and the new value. The origin set last feeds both conversions:
 * to_window adds it, to_logical subtracts it.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/raster/page.h"

namespace vesk::raster {
namespace {

TEST(Page, Defaults) {
  const Page page(4, 4);
  EXPECT_EQ(page.pen(), white_pen());
  EXPECT_EQ(page.brush(), white_brush());
  EXPECT_EQ(page.font(), Font::system());
  EXPECT_EQ(page.text_color(), 0x000000u);
  EXPECT_EQ(page.background_color(), 0xFFFFFFu);
  EXPECT_EQ(page.text_align(), 0u);
  EXPECT_FALSE(page.clip().has_value());
  EXPECT_EQ(page.origin(), (Point{0, 0}));
  EXPECT_EQ(page.current_position(), (Point{0, 0}));
}

TEST(Page, SelectingReturnsWhatItReplaces) {
  Page page(4, 4);
  const Pen red{3, 0x0000FF, {}};
  EXPECT_EQ(page.select_pen(red), white_pen());
  EXPECT_EQ(page.select_pen(white_pen()), red);
  EXPECT_EQ(page.select_brush(Brush::hatched(Hatch::cross, 5)), white_brush());
  EXPECT_EQ(page.brush(), Brush::hatched(Hatch::cross, 5));
  EXPECT_EQ(page.select_font(Font{}), Font::system());
  EXPECT_EQ(page.set_text_color(7), 0u);
  EXPECT_EQ(page.set_background_color(8), 0xFFFFFFu);
  EXPECT_EQ(page.set_text_align(kAlignRight | kAlignBottom), 0u);
  // 10 is the right flag 2 plus the bottom flag 8, handed back as one word.
  EXPECT_EQ(page.set_text_align(0), 10u);
  EXPECT_EQ(page.set_origin({5, 6}), (Point{0, 0}));
  EXPECT_EQ(page.set_origin({0, 0}), (Point{5, 6}));
  EXPECT_EQ(page.move_to({1, 2}), (Point{0, 0}));
  EXPECT_EQ(page.move_to({3, 4}), (Point{1, 2}));
}

TEST(Page, CoordinateConversionSaturates) {
  Page page(4, 4);
  page.set_origin({10, -20});
  EXPECT_EQ(page.to_window(Point{1, 2}), (Point{11, -18}));
  EXPECT_EQ(page.to_logical(Point{11, -18}), (Point{1, 2}));
  EXPECT_EQ(page.to_window(Rect{0, 0, 5, 5}), (Rect{10, -20, 15, -15}));
  EXPECT_EQ(page.to_logical(Rect{10, -20, 15, -15}), (Rect{0, 0, 5, 5}));
  // INT_MAX + 10 and INT_MIN - 20 would overflow, so each coordinate stops at its own limit.
  EXPECT_EQ(page.to_window(Point{INT_MAX, INT_MIN}), (Point{INT_MAX, INT_MIN}));
  EXPECT_EQ(page.to_logical(Point{INT_MIN, INT_MAX}), (Point{INT_MIN, INT_MAX}));

  page.set_origin({INT_MIN, INT_MAX});
  EXPECT_EQ(page.to_window(Point{INT_MIN, INT_MAX}), (Point{INT_MIN, INT_MAX}));
  EXPECT_EQ(page.to_window(Point{INT_MAX, INT_MIN}), (Point{-1, -1}));
  EXPECT_EQ(page.to_logical(Point{INT_MAX, INT_MIN}), (Point{INT_MAX, INT_MIN}));
  // 0 - INT_MIN is one past INT_MAX and is clamped, while 0 - INT_MAX still fits.
  EXPECT_EQ(page.to_logical(Point{0, 0}), (Point{INT_MAX, -INT_MAX}));
  EXPECT_EQ(page.to_logical(Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}),
            (Rect{0, INT_MIN, INT_MAX, 0}));
}

TEST(Page, EmptyPageIgnoresDrawing) {
  Page page;
  page.move_to({INT_MIN, INT_MIN});
  page.line_to({INT_MAX, INT_MAX});
  page.fill_rect({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, white_brush());
  page.text_out({0, 0}, "text");
  EXPECT_TRUE(page.bitmap().empty());
  // line_to moves the position even with no pixels to draw on, and text_out leaves it there.
  EXPECT_EQ(page.current_position(), (Point{INT_MAX, INT_MAX}));
}

}  // namespace
}  // namespace vesk::raster
