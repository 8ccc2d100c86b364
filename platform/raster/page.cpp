#include "platform/raster/page.h"

#include <utility>

#include "platform/raster/coords.h"

namespace vesk::raster {

Page::Page(int width, int height) : bitmap_(width, height) {}

Pen Page::select_pen(Pen pen) {
  return std::exchange(pen_, pen);
}
Brush Page::select_brush(Brush brush) {
  return std::exchange(brush_, brush);
}
Font Page::select_font(Font font) {
  return std::exchange(font_, font);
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
Point Page::set_origin(Point window_point) {
  return std::exchange(origin_, window_point);
}
Point Page::move_to(Point logical) {
  return std::exchange(position_, logical);
}

Rect Page::drawable() const {
  return clip_ ? bitmap_.bounds().intersected(*clip_) : bitmap_.bounds();
}

Point Page::to_window(Point logical) const {
  return {saturate(std::int64_t{logical.x} + origin_.x),
          saturate(std::int64_t{logical.y} + origin_.y)};
}

Point Page::to_logical(Point window) const {
  return {saturate(std::int64_t{window.x} - origin_.x),
          saturate(std::int64_t{window.y} - origin_.y)};
}

Rect Page::to_window(Rect logical) const {
  const Point top_left = to_window(Point{logical.left, logical.top});
  const Point bottom_right = to_window(Point{logical.right, logical.bottom});
  return {top_left.x, top_left.y, bottom_right.x, bottom_right.y};
}

Rect Page::to_logical(Rect window) const {
  const Point top_left = to_logical(Point{window.left, window.top});
  const Point bottom_right = to_logical(Point{window.right, window.bottom});
  return {top_left.x, top_left.y, bottom_right.x, bottom_right.y};
}

}  // namespace vesk::raster
