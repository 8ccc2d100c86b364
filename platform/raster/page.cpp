/*
 * Swaps each new attribute into the page and hands back the old one, so passing that back restores
 * the earlier state. Selecting a pen or brush also refreshes the value derived from it, which must
 * never lag behind.
 */
#include "platform/raster/page.h"

#include <utility>

#include "platform/raster/coords.h"
#include "platform/raster/dash.h"

namespace vesk::raster {

Page::Page(int width, int height) : bitmap_(width, height) {}

Pen Page::select_pen(Pen pen) {
  // Zero and negative widths count as thin too; 1 is the join gap draw_thin_line requires.
  thin_solid_pen_ = pen.width <= 1 && DashPattern(pen.dashes, 1).solid();
  return std::exchange(pen_, pen);
}
Brush Page::select_brush(Brush brush) {
  // Computed for every kind of brush, though fill_cut_solid reads it only for solid ones.
  brush_pixel_ = pixel_from_colorref(brush.color);
  return std::exchange(brush_, brush);
}
Font Page::select_font(Font font) {
  return std::exchange(font_, std::move(font));  // no reference counted twice
}
ColorRef Page::set_text_color(ColorRef c) {
  return std::exchange(text_color_, c);
}
ColorRef Page::set_background_color(ColorRef c) {
  return std::exchange(background_color_, c);
}
unsigned Page::set_text_align(unsigned flags) {
  return std::exchange(text_align_, flags);
}
// The current position is logical, so it moves in the window with the origin; the clip stays put.
Point Page::set_origin(Point window_point) {
  return std::exchange(origin_, window_point);
}

}  // namespace vesk::raster
