/*
 * Draws shapes, pixels and blocks on a page by translating each call into window terms for a
 * rasteriser. Most writing functions take the drawable area, shift logical coordinates by the
 * page's origin into 64-bit points and pass on the pen's colour or a SpanPainter made from the
 * brush. Filled shapes lay down their inside first, so the outline stays on top. Polygon outlines
 * go through the page's own line calls instead, and the two reading functions use the bitmap
 * without the clip.
 */
#include "platform/raster/shapes.h"

#include "platform/raster/arc.h"
#include "platform/raster/ellipse.h"
#include "platform/raster/flood_fill.h"
#include "platform/raster/line.h"
#include "platform/raster/polygon.h"
#include "platform/raster/span_painter.h"

namespace vesk::raster {
namespace {

Pixel pen_pixel(const Page& page) {
  return pixel_from_colorref(page.pen().color);
}

// A line with the page's pen between window points, as Page::line_to draws it.
void stroke(Page& page, const Rect& area, Point64 a, Point64 b) {
  // Widths of 1 and below, zero included, take the thin path with a dash scale of 1; wider pens
  // pass their width as the scale. Points go straight to the bitmap, so the page's current
  // position is not touched.
  const Pen& pen = page.pen();
  if (pen.width <= 1) {
    draw_thin_line(page.bitmap(), area, a, b, pen_pixel(page), DashPattern(pen.dashes, 1));
  } else {
    draw_wide_line(page.bitmap(), area, a, b, pen.width, pen_pixel(page),
                   DashPattern(pen.dashes, pen.width));
  }
}

// The sides of a closed polygon with the page's pen, as lines drawn with line_to; the current
// position is put back afterwards.
void stroke_closed(Page& page, const std::vector<Point>& points) {
  // Without this test, points[0] below would read past an empty vector.
  if (points.empty()) return;
  const Point saved = page.move_to(points[0]);
  for (std::size_t i = 1; i < points.size(); ++i) page.line_to(points[i]);
  // The closing side: points A, B, C give A-B, B-C, then C-A. For a single point the loop does not
  // run and this is a line from the point to itself.
  page.line_to(points[0]);
  page.move_to(saved);
}

}  // namespace

void draw_ellipse(Page& page, Point centre, int x_radius, int y_radius) {
  const Rect area = drawable_area(page);
  if (area.empty()) return;
  draw_ellipse_outline(page.bitmap(), area, offset(centre, page.origin()),
                       EllipseShape(x_radius, y_radius), pen_pixel(page));
}

void fill_ellipse(Page& page, Point centre, int x_radius, int y_radius, const Brush& brush) {
  const Rect area = drawable_area(page);
  if (area.empty()) return;
  const EllipseShape shape(x_radius, y_radius);
  const Point64 c = offset(centre, page.origin());
  // Inside and outline come from one call with the same centre and shape.
  fill_and_outline_ellipse(page.bitmap(), area, c, shape, SpanPainter(page, brush),
                           pen_pixel(page));
}

void draw_arc(Page& page, Point centre, int start_degrees, int end_degrees, int radius) {
  const Rect area = drawable_area(page);
  if (area.empty()) return;
  const EllipseShape circle(radius, radius);
  draw_arc_pixels(page.bitmap(), area, offset(centre, page.origin()), circle,
                  Sector(circle, start_degrees, end_degrees), pen_pixel(page));
}

void fill_pie_slice(Page& page, Point centre, int start_degrees, int end_degrees, int radius,
                    const Brush& brush) {
  const Rect area = drawable_area(page);
  if (area.empty()) return;
  const EllipseShape circle(radius, radius);
  // One sector serves the fill, the arc and both radii, so all three use the same end points.
  const Sector sector(circle, start_degrees, end_degrees);
  const Point64 c = offset(centre, page.origin());
  fill_sector(page.bitmap(), area, c, circle, sector, SpanPainter(page, brush));
  draw_arc_pixels(page.bitmap(), area, c, circle, sector, pen_pixel(page));
  // The sector's start and end are relative to the centre, hence the sums in window coordinates.
  stroke(page, area, c, {c.x + sector.start().x, c.y + sector.start().y});
  stroke(page, area, c, {c.x + sector.end().x, c.y + sector.end().y});
}

void draw_polygon(Page& page, const std::vector<Point>& points) {
  stroke_closed(page, points);
}

void fill_polygon(Page& page, const std::vector<Point>& points, const Brush& brush) {
  const Rect area = drawable_area(page);
  if (area.empty()) return;
  // The fill gets logical points with the origin as its shift; stroke_closed takes the same points
  // unshifted because line_to works in logical coordinates.
  fill_polygon_even_odd(page.bitmap(), area, points, page.origin(), SpanPainter(page, brush));
  stroke_closed(page, points);
}

void flood_fill(Page& page, Point seed, ColorRef border, const Brush& brush) {
  // The mask drops the top byte, so 0x010000FF and 0x000000FF name the same border.
  flood_fill_area(page.bitmap(), drawable_area(page), offset(seed, page.origin()),
                  pixel_from_colorref(border & 0xFFFFFFu), SpanPainter(page, brush));
}

void put_pixel(Page& page, Point at, ColorRef color) {
  const Point64 p = offset(at, page.origin());
  const Rect area = drawable_area(page);
  // Right and bottom are exclusive, and an empty area rejects every point. Testing before the
  // casts keeps a far-off 64-bit coordinate from wrapping into the bitmap.
  if (p.x < area.left || p.x >= area.right || p.y < area.top || p.y >= area.bottom) return;
  page.bitmap().set(static_cast<int>(p.x), static_cast<int>(p.y),
                    pixel_from_colorref(color & 0xFFFFFFu));
}

ColorRef get_pixel(const Page& page, Point at) {
  const Point64 p = offset(at, page.origin());
  const Bitmap& b = page.bitmap();
  // The returned 0 is also the value of a black pixel, so callers cannot tell the two apart.
  if (p.x < 0 || p.x >= b.width() || p.y < 0 || p.y >= b.height()) return 0;
  return colorref_from_pixel(b.at(static_cast<int>(p.x), static_cast<int>(p.y)) & 0xFFFFFFu);
}

void get_block(const Page& page, Point top_left, std::int64_t width, std::int64_t height,
               unsigned char* out) {
  read_block(page.bitmap(), offset(top_left, page.origin()), width, height, out);
}

void put_block(Page& page, Point top_left, std::int64_t width, std::int64_t height,
               const unsigned char* in, BlockOp op) {
  write_block(page.bitmap(), drawable_area(page), offset(top_left, page.origin()), width, height,
              in, op);
}

// Only the corner is shifted by the origin; `part` is passed on as given.
void put_block_part(Page& page, Point top_left, const unsigned char* in, std::int64_t block_width,
                    const Rect64& part, BlockOp op) {
  write_block_part(page.bitmap(), drawable_area(page), offset(top_left, page.origin()), in,
                   block_width, part, op);
}

void put_block_scaled(Page& page, const Rect64& target, const unsigned char* in,
                      std::int64_t block_width, const Rect64& part, BlockOp op, bool smooth) {
  const Point origin = page.origin();
  // With origin (10, 5), a target of 0, 0, 4, 4 becomes 10, 5, 14, 9.
  const Rect64 window{target.left + origin.x, target.top + origin.y, target.right + origin.x,
                      target.bottom + origin.y};
  write_block_scaled(page.bitmap(), drawable_area(page), window, in, block_width, part, op, smooth);
}

}  // namespace vesk::raster
