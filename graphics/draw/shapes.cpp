// Rectangles, circles, ellipses, arcs, pie slices, polygons and area fills.
#include <algorithm>
#include <vector>

#include "graphics/draw/drawing.h"
#include "graphics/window/arguments.h"
#include "graphics/window/window_list.h"
#include "platform/raster/shapes.h"

using namespace vesk;

namespace {

// Logical pixels left..right, top..bottom (inclusive) and `margin` around them, for the repaint
// request; saturated, so that far shapes ask for what the window can show.
raster::Rect repaint_box(std::int64_t left, std::int64_t top, std::int64_t right,
                         std::int64_t bottom, std::int64_t margin) {
  // The right and bottom edges gain 1 because Rect is half-open: columns 10 to 20 with a margin of
  // 1 become 9 to 22. The parameters are 64-bit, so that neither the margin nor the 1 can wrap
  // near the ends of int before saturate is applied.
  return {raster::saturate(left - margin), raster::saturate(top - margin),
          raster::saturate(right + 1 + margin), raster::saturate(bottom + 1 + margin)};
}

// How far a wide pen reaches beyond the points it joins.
std::int64_t pen_margin(const WindowRecord& record) {
  // The full width is added on every side, and at least 1: a pen of 5 widens the box by 5 pixels
  // all round.
  return std::max(record.pen_width, 1);
}

std::vector<raster::Point> point_list(int count, const int* points) {
  std::vector<raster::Point> out;
  // count must not be negative, as the cast would turn it into a huge size; both callers refuse
  // that first.
  out.reserve(static_cast<std::size_t>(count));
  // Coordinates lie in x, y pairs, so point 2 is read from points[4] and points[5], and the array
  // must hold 2 * count values.
  for (int i = 0; i < count; ++i) out.push_back({points[2 * i], points[2 * i + 1]});
  return out;
}

raster::Rect polygon_box(const std::vector<raster::Point>& points, std::int64_t margin) {
  // The search below starts from the first point, so an empty list has to leave before it.
  if (points.empty()) return {};
  int left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
  for (raster::Point p : points) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  return repaint_box(left, top, right, bottom, margin);
}

}  // namespace

extern "C" void draw_rectangle(int left, int top, int right, int bottom) {
  WindowRecord* record = lookup_window(nullptr);
  PageLock lock(*record);
  raster::Page& page = lock.drawing_page();
  // The four corners go round the rectangle in order; listed crosswise they would give a bow tie.
  raster::draw_polygon(page, {{left, top}, {right, top}, {right, bottom}, {left, bottom}});
  // Callers may give the corners in either order, so they are sorted for the repaint box. From
  // (20, 5) to (10, 15) with a pen of 1, the box runs from 9 to 22 across and from 4 to 17 down.
  raster::Rect area =
      repaint_box(std::min(left, right), std::min(top, bottom), std::max(left, right),
                  std::max(top, bottom), pen_margin(*record));
  refresh_area(lock, RepaintArea::of_logical(area));
}

extern "C" void draw_ellipse(int x, int y, int x_radius, int y_radius) {
  WindowRecord* record = lookup_window(nullptr);
  // A radius of 0 is let through. The message names the smaller radius, which is sure to be a
  // negative one.
  if (x_radius < 0 || y_radius < 0)
    return refuse(*record, "draw_ellipse: radius %d is negative", std::min(x_radius, y_radius));
  PageLock lock(*record);
  raster::Page& page = lock.drawing_page();
  raster::draw_ellipse(page, {x, y}, x_radius, y_radius);
  // The centre is widened first, so that a centre near the ends of int plus its radius does not
  // overflow.
  raster::Rect area = repaint_box(std::int64_t{x} - x_radius, std::int64_t{y} - y_radius,
                                  std::int64_t{x} + x_radius, std::int64_t{y} + y_radius, 0);
  refresh_area(lock, RepaintArea::of_logical(area));
}

extern "C" void draw_circle(int x, int y, int radius) {
  WindowRecord* record = lookup_window(nullptr);
  // draw_ellipse would refuse this as well, but under its own name; checked here, the message
  // names the call that was made. No lock is held across the call, since draw_ellipse takes it.
  if (radius < 0) return refuse(*record, "draw_circle: radius %d is negative", radius);
  draw_ellipse(x, y, radius, radius);
}

extern "C" void fill_ellipse(int x, int y, int x_radius, int y_radius) {
  WindowRecord* record = lookup_window(nullptr);
  if (x_radius < 0 || y_radius < 0)
    return refuse(*record, "fill_ellipse: radius %d is negative", std::min(x_radius, y_radius));
  PageLock lock(*record);
  raster::Page& page = lock.drawing_page();
  // The brush reaches the fill as the callback's argument, so whatever draws with it belongs
  // inside the lambda.
  with_fill_brush(*record, page, [&](const raster::Brush& brush) {
    raster::fill_ellipse(page, {x, y}, x_radius, y_radius, brush);
  });
  raster::Rect area = repaint_box(std::int64_t{x} - x_radius, std::int64_t{y} - y_radius,
                                  std::int64_t{x} + x_radius, std::int64_t{y} + y_radius, 0);
  refresh_area(lock, RepaintArea::of_logical(area));
}

extern "C" void draw_arc(int x, int y, int start_degrees, int end_degrees, int radius) {
  WindowRecord* record = lookup_window(nullptr);
  if (radius < 0) return refuse(*record, "draw_arc: radius %d is negative", radius);
  PageLock lock(*record);
  raster::Page& page = lock.drawing_page();
  raster::draw_arc(page, {x, y}, start_degrees, end_degrees, radius);
  // The box of the full circle, whatever the angles. It may ask for more than the arc covers, but
  // needs no work on where the arc ends.
  raster::Rect area = repaint_box(std::int64_t{x} - radius, std::int64_t{y} - radius,
                                  std::int64_t{x} + radius, std::int64_t{y} + radius, 0);
  refresh_area(lock, RepaintArea::of_logical(area));
}

extern "C" void fill_pie_slice(int x, int y, int start_degrees, int end_degrees, int radius) {
  WindowRecord* record = lookup_window(nullptr);
  if (radius < 0) return refuse(*record, "fill_pie_slice: radius %d is negative", radius);
  PageLock lock(*record);
  raster::Page& page = lock.drawing_page();
  with_fill_brush(*record, page, [&](const raster::Brush& brush) {
    raster::fill_pie_slice(page, {x, y}, start_degrees, end_degrees, radius, brush);
  });
  // Again the full circle's box, not the slice's, here with the pen's reach added around it.
  raster::Rect area =
      repaint_box(std::int64_t{x} - radius, std::int64_t{y} - radius, std::int64_t{x} + radius,
                  std::int64_t{y} + radius, pen_margin(*record));
  refresh_area(lock, RepaintArea::of_logical(area));
}

extern "C" void draw_polygon(int count, const int* points) {
  WindowRecord* record = lookup_window(nullptr);
  if (count < 0) return refuse(*record, "draw_polygon: count %d is negative", count);
  // Null is refused even for a count of 0, when no point would be read.
  if (points == nullptr) return refuse(*record, "draw_polygon: points is null");
  // Copied before the lock is taken, so other threads do not wait while memory is allocated and
  // the caller's array is read.
  const std::vector<raster::Point> list = point_list(count, points);
  PageLock lock(*record);
  raster::Page& page = lock.drawing_page();
  raster::draw_polygon(page, list);
  // Without points there is no box to ask for, so the call ends with no repaint request.
  if (list.empty()) return;
  raster::Rect area = polygon_box(list, pen_margin(*record));
  refresh_area(lock, RepaintArea::of_logical(area));
}

extern "C" void fill_polygon(int count, const int* points) {
  WindowRecord* record = lookup_window(nullptr);
  if (count < 0) return refuse(*record, "fill_polygon: count %d is negative", count);
  if (points == nullptr) return refuse(*record, "fill_polygon: points is null");
  // As in draw_polygon, the copy is made ahead of the lock; the callback below then reads only the
  // copy.
  const std::vector<raster::Point> list = point_list(count, points);
  PageLock lock(*record);
  raster::Page& page = lock.drawing_page();
  with_fill_brush(*record, page,
                  [&](const raster::Brush& brush) { raster::fill_polygon(page, list, brush); });
  if (list.empty()) return;
  // The box covers all the corners, and so the inside of the polygon too, whichever way its sides
  // cross.
  raster::Rect area = polygon_box(list, pen_margin(*record));
  refresh_area(lock, RepaintArea::of_logical(area));
}

extern "C" void flood_fill(int x, int y, Color border) {
  WindowRecord* record = lookup_window(nullptr);
  PageLock lock(*record);
  raster::Page& page = lock.drawing_page();
  with_fill_brush(*record, page, [&](const raster::Brush& brush) {
    // The border goes through page_color like any drawing colour, so a palette number stands for
    // that entry's present colour.
    raster::flood_fill(page, {x, y}, page_color(border), brush);
  });
  // The filled area is known only to the fill; the whole window is asked for.
  refresh_area(lock, RepaintArea::whole_window());
}
