// The drawing colour and the pens built from it.
#include <bit>

#include "graphics/draw/drawing.h"
#include "graphics/window/window_list.h"

namespace vesk {
namespace {

// The fixed dash arrays of line styles 0 to 3: solid, dotted, dash-dot, dashed. With square end
// caps a dash of d covers d + 1 pixels, so the 16, 0 of style 0 is continuous.
const std::array<raster::DashArray, 4> kStyleDashes{{
    {2, {16, 0}},
    {2, {3, 4}},
    {4, {3, 4, 7, 4}},
    {2, {7, 4}},
}};

}  // namespace

raster::DashArray dash_array_for_bits(std::int32_t bits) {
  raster::DashArray out;
  out.entries.fill(0);
  auto p = static_cast<std::uint32_t>(bits) & 0xFFFFu;
  if (p == 0) {
    out.count = 2;
    out.entries[0] = 0;
    out.entries[1] = 16;
    return out;
  }
  // The cycle starts with a dash: the clear bits below the lowest set bit go to its end.
  const int t = std::countr_zero(p);
  p >>= t;
  int consumed = t;
  int n = 0;
  while (true) {
    const int run = std::countr_one(p);  // set bits: a dash of run - 1 covers run pixels
    out.entries[static_cast<std::size_t>(n++)] = run - 1;
    p >>= run;
    consumed += run;
    if (p == 0) break;
    const int gap = std::countr_zero(p);  // clear bits: a gap of gap + 1 leaves gap free
    out.entries[static_cast<std::size_t>(n++)] = gap + 1;
    p >>= gap;
    consumed += gap;
  }
  out.entries[static_cast<std::size_t>(n++)] = (16 - consumed) + t + 1;
  out.count = n;
  return out;
}

raster::DashArray& dashes_from_bits(raster::DashArray& out) {
  out = dash_array_for_bits(lookup_window(nullptr)->dash_bits);
  return out;
}

void apply_pen(const PageLock& lock) {
  const WindowRecord& record = lock.record();
  raster::Pen pen;
  pen.color = page_color(record.draw_color);
  pen.width = record.pen_width;
  if (record.dash_style >= 0 && record.dash_style <= 3) {
    pen.dashes = kStyleDashes[static_cast<std::size_t>(record.dash_style)];
  } else if (record.dash_style == 4) {
    pen.dashes = dash_array_for_bits(record.dash_bits);
  }
  // Any other style, which nothing stores, draws solid.
  change_all_pages(lock, [&](raster::Page& page) { page.select_pen(pen); });
}

}  // namespace vesk

extern "C" void set_draw_color(Color color) {
  using namespace vesk;
  const PageLock lock(*lookup_window(nullptr));
  lock.record().draw_color = color;
  const auto rgb = page_color(color);
  change_all_pages(lock, [&](raster::Page& page) { page.set_text_color(rgb); });
  apply_pen(lock);
}
