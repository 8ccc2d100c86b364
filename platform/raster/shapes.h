#pragma once

// Shapes, pixels and area fills on a page, in logical coordinates like the page's own calls.
// Outlines of ellipses and arcs are one pixel wide in the pen's colour; straight outlines
// (rectangles, polygons, the radii of a pie slice) are drawn with the pen, its width and dashes
// included, every corner covered. Insides take `brush` as fill_rect paints it. Any int
// coordinate is safe: nothing outside the bitmap or the clip is written.

#include <vector>

#include "platform/raster/image_block.h"
#include "platform/raster/page.h"

namespace vesk::raster {

// Radii must not be negative.
void draw_ellipse(Page& page, Point centre, int x_radius, int y_radius);
void fill_ellipse(Page& page, Point centre, int x_radius, int y_radius, const Brush& brush);
void draw_arc(Page& page, Point centre, int start_degrees, int end_degrees, int radius);
void fill_pie_slice(Page& page, Point centre, int start_degrees, int end_degrees, int radius,
                    const Brush& brush);

// Closed: the last point joins the first. One point draws that pixel.
void draw_polygon(Page& page, const std::vector<Point>& points);
// Even-odd inside with `brush`, then the outline with the pen.
void fill_polygon(Page& page, const std::vector<Point>& points, const Brush& brush);

// Up to the border colour (0x00BBGGRR) from `seed`, 4-connected, with `brush`.
void flood_fill(Page& page, Point seed, ColorRef border, const Brush& brush);

// One pixel in `color` (0x00BBGGRR) when it is drawable.
void put_pixel(Page& page, Point at, ColorRef color);
// The pixel as 0x00BBGGRR; 0 outside the bitmap (the clip does not limit reading).
ColorRef get_pixel(const Page& page, Point at);

// Blocks in logical coordinates; see image_block.h for the layout and the operations.
void get_block(const Page& page, Point top_left, std::int64_t width, std::int64_t height,
               unsigned char* out);
void put_block(Page& page, Point top_left, std::int64_t width, std::int64_t height,
               const unsigned char* in, BlockOp op);
// `part` of a block `block_width` pixels wide (see write_block_part), its top-left corner at
// logical `top_left`.
void put_block_part(Page& page, Point top_left, const unsigned char* in, std::int64_t block_width,
                    const Rect64& part, BlockOp op);
// `part` of a block scaled to the logical rectangle `target` (see write_block_scaled).
void put_block_scaled(Page& page, const Rect64& target, const unsigned char* in,
                      std::int64_t block_width, const Rect64& part, BlockOp op, bool smooth);

}  // namespace vesk::raster
