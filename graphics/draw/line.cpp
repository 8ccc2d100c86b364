// Lines and the current position.
#include "graphics/draw/drawing.h"
#include "graphics/window/window_list.h"

namespace vesk {
namespace {

// A line whose repaint request is not settled: draws it, then asks. Out of line, so that the
// usual line keeps nothing but the lock across the raster's call; its area is made again here,
// so that the caller need not store it for this way.
[[gnu::noinline]] void line_then_request(PageLock lock, raster::Point from, raster::Point to) {
  lock.drawing_page().line(from, to);
  const RepaintArea repaint = RepaintArea::of_line(from, to, lock.record().pen_width);
  request_repaint(std::move(lock), repaint);
}

// Any line: looks up the window, waits for its lock however it is held, and asks for the
// line's repaint when that is not settled. Out of line, so that the usual line needs none of
// its registers.
[[gnu::noinline]] void line_the_full_way(raster::Point from, raster::Point to) {
  PageLock lock(*lookup_window(nullptr));
  // Asked before the line is drawn: most lines fall inside what is asked for already, and then
  // only the lock is left to let go after the raster's call.
  const RepaintArea repaint = RepaintArea::of_line(from, to, lock.record().pen_width);
  if (!repaint_settled(lock, repaint)) [[unlikely]] {
    line_then_request(std::move(lock), from, to);
    return;
  }
  lock.drawing_page().line(from, to);
}

// Any line from the current position, the same way.
[[gnu::noinline]] void continue_the_full_way(raster::Point to) {
  PageLock lock(*lookup_window(nullptr));
  raster::Page& page = lock.drawing_page();
  const raster::Point from = page.current_position();
  page.line_to(to);
  refresh_area(lock, RepaintArea::of_line(from, to, lock.record().pen_width));
}

}  // namespace
}  // namespace vesk

using namespace vesk;

extern "C" void draw_line(int x1, int y1, int x2, int y2) {
  if (const SettledHold hold; hold) [[likely]] {
    hold.drawing_page().line({x1, y1}, {x2, y2});
    return;
  }
  line_the_full_way({x1, y1}, {x2, y2});
}

extern "C" void continue_line(int x, int y) {
  if (const SettledHold hold; hold) [[likely]] {
    hold.drawing_page().line_to({x, y});
    return;
  }
  continue_the_full_way({x, y});
}

extern "C" void set_position(int x, int y) {
  const PageLock lock(*lookup_window(nullptr));
  lock.drawing_page().move_to({x, y});
}
