// Fill styles, the program's own fill pattern, and bars.
#include "graphics/draw/drawing.h"
#include "graphics/window/arguments.h"
#include "graphics/window/window_list.h"
#include "platform/raster/brush.h"

namespace vesk {
namespace {

using Rows = std::array<std::uint8_t, 8>;
// 8x8 patterns, most significant bit leftmost; a 0 bit takes the fill colour.
constexpr Rows kPattern4{0x1F, 0x3E, 0x7C, 0xF8, 0xF1, 0xE3, 0xC7, 0x8F};
constexpr Rows kPattern5{0xF8, 0x7C, 0x3E, 0x1F, 0x8F, 0xC7, 0xE3, 0xF1};
constexpr Rows kPattern9{0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC};
constexpr Rows kPattern10{0x7F, 0xFF, 0xF7, 0xFF, 0x7F, 0xFF, 0xF7, 0xFF};
constexpr Rows kPattern11{0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF};

// The pattern set_fill_pattern makes; select_fill with it keeps the brush as it is.
constexpr int kOwnPattern = 12;

// A bar that is not the usual one (a hatch or a pattern, or one whose repaint request is not
// settled): fills, then asks. Out of line, so that the usual bar keeps nothing of its box across
// its stores.
[[gnu::noinline]] void fill_then_request(PageLock lock, raster::Rect box, bool settled) {
  raster::Page& page = lock.drawing_page();
  with_fill_brush(lock.record(), page,
                  [&](const raster::Brush& brush) { page.fill_cut(box, brush); });
  // The box lies within the page already: nothing is left to convert or cut.
  if (!settled) show_or_invalidate(std::move(lock), box);
}

// Any bar: looks up the window, waits for its lock however it is held, and asks for the bar's
// repaint when that is not settled.
[[gnu::noinline]] void bar_the_full_way(const raster::Rect& area) {
  PageLock lock(*lookup_window(nullptr));
  raster::Page& page = lock.drawing_page();
  const raster::Rect box = page.fill_area(area);
  if (box.empty()) return;
  // Only what is written is repainted: outside it the screen already shows the page. Asked
  // before the fill, so that a solid bar inside what is asked for already, the usual one, has
  // only the lock to let go after its stores.
  const bool settled = repaint_settled(lock, RepaintArea::of_window_box(box));
  if (settled && page.brush().kind == raster::Brush::Kind::solid) [[likely]] {
    page.fill_cut_solid(box);
    return;
  }
  fill_then_request(std::move(lock), box, settled);
}

}  // namespace
}  // namespace vesk

using namespace vesk;

extern "C" void select_fill(int pattern, Color color) {
  WindowRecord* record = lookup_window(nullptr);
  const PageLock lock(*record);
  raster::Page& page = lock.drawing_page();
  const auto rgb = page_color(color);
  using raster::Brush;
  using raster::Hatch;
  Brush brush;
  switch (static_cast<unsigned>(pattern)) {
    case 0:
      brush = Brush::solid(page_color(record->back_color));
      break;
    case 1:
      brush = Brush::solid(rgb);
      break;
    case 2:
      brush = Brush::hatched(Hatch::horizontal, rgb);
      break;
    case 3:
      brush = Brush::hatched(Hatch::rising, rgb);
      break;
    case 4:
      brush = Brush::pattern(kPattern4);
      break;
    case 5:
      brush = Brush::pattern(kPattern5);
      break;
    case 6:
      brush = Brush::hatched(Hatch::falling, rgb);
      break;
    case 7:
      brush = Brush::hatched(Hatch::cross, rgb);
      break;
    case 8:
      brush = Brush::hatched(Hatch::diagonal_cross, rgb);
      break;
    case 9:
      brush = Brush::pattern(kPattern9);
      break;
    case 10:
      brush = Brush::pattern(kPattern10);
      break;
    case 11:
      brush = Brush::pattern(kPattern11);
      break;
    case kOwnPattern:
      return;
    default:
      return refuse(*record, "select_fill: pattern %d is not 0 to 12", pattern);
  }
  record->fill_pattern = pattern;
  record->fill_color = color;
  page.select_brush(brush);
}

extern "C" void set_fill_pattern(const unsigned char rows[8], Color color) {
  WindowRecord* record = lookup_window(nullptr);
  if (rows == nullptr) return refuse(*record, "set_fill_pattern: rows is null");
  // A page pattern paints its 0 bits in the fill colour; here a set bit is the fill colour.
  std::array<std::uint8_t, 8> inverted{};
  for (std::size_t i = 0; i < inverted.size(); ++i)
    inverted[i] = static_cast<std::uint8_t>(~rows[i]);
  PageLock lock(*record);
  raster::Page& page = lock.drawing_page();
  record->fill_pattern = kOwnPattern;
  record->fill_color = color;
  page.select_brush(raster::Brush::pattern(inverted));
}

extern "C" void fill_bar(int left, int top, int right, int bottom) {
  // The rectangle fill leaves out its right column and bottom row, so both corners are included
  // by passing one more; saturated, so a bar at INT_MAX stays well defined.
  const raster::Rect area{left, top, raster::saturate(std::int64_t{right} + 1),
                          raster::saturate(std::int64_t{bottom} + 1)};
  if (const SettledHold hold; hold) [[likely]] {
    raster::Page& page = hold.drawing_page();
    if (page.brush().kind == raster::Brush::Kind::solid) [[likely]] {
      if (const raster::Rect box = page.fill_area(area); !box.empty()) page.fill_cut_solid(box);
      return;
    }
  }
  bar_the_full_way(area);
}
