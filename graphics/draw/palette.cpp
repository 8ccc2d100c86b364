// Colours, the viewport and the default drawing state of a window.
#include <mutex>
#include <optional>

#include "graphics/draw/drawing.h"
#include "graphics/window/window_list.h"

namespace vesk {

// Holds the 16 palette colours, which all windows share, and sets a window's background colour,
// viewport and defaults. The entries start as zeros, and reset_drawing_state loads the default
// ones. The two change helpers store a setting in the record and then pass it to all pages; they
// take the caller's lock, so that a reset can run both under a single hold.
std::array<std::atomic<std::int32_t>, 16> palette{};

namespace {

constexpr std::array<std::int32_t, 16> kDefaultPalette{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF8080, 0x80FF80, 0xFFFF80, 0x8080FF, 0xFF80FF, 0x00FFFF, 0xFFFFFF,
};

}  // namespace

std::int32_t palette_rgb(Color color) {
  // Any other value is the colour itself, less its top byte: -1 gives 0xFFFFFF. The values 0 to 15
  // always mean entries.
  if (color < 0 || color > 15) return color & 0xFFFFFF;
  // Relaxed order keeps each entry whole but not the set: a reader during a reset may meet old and
  // new entries side by side.
  return palette[static_cast<std::size_t>(color)].load(std::memory_order_relaxed);
}

}  // namespace vesk

using namespace vesk;

namespace {

void change_back_color(const PageLock& lock, Color color) {
  lock.record().back_color = color;
  const raster::ColorRef rgb = page_color(color);
  change_all_pages(lock, [&](raster::Page& page) { page.set_background_color(rgb); });
}

void change_view_area(const PageLock& lock, int left, int top, int right, int bottom, int clip) {
  WindowRecord& record = lock.record();
  record.view_left = left;
  record.view_top = top;
  record.view_right = right;
  record.view_bottom = bottom;
  record.view_clip = clip;
  // Left empty when clip is 0, and still handed to the pages, so that an earlier clip is lifted.
  std::optional<raster::Rect> region;
  if (clip != 0) region = raster::Rect{left, top, right, bottom};
  change_all_pages(lock, [&](raster::Page& page) {
    page.set_clip(region);
    page.set_origin({left, top});
    // Comes after set_origin, so that (0, 0) is counted from the new corner.
    page.move_to({0, 0});
  });
}

}  // namespace

extern "C" void set_back_color(Color color) {
  // The temporary lock lives until the end of the full expression, so it is held for the whole
  // call.
  change_back_color(PageLock(*lookup_window(nullptr)), color);
}

extern "C" void set_view_area(int left, int top, int right, int bottom, int clip) {
  change_view_area(PageLock(*lookup_window(nullptr)), left, top, right, bottom, clip);
}

extern "C" void reset_drawing_state(void) {
  WindowRecord* record = lookup_window(nullptr);
  {
    // Released before the page lock is taken below, so the two are not held together here.
    std::lock_guard lock(record->input_lock->mutex);
    record->mouse_x = 0;
    record->mouse_y = 0;
  }
  // Done before the colours below are set, since they are given as palette numbers 0 and 15.
  for (std::size_t i = 0; i < palette.size(); ++i)
    palette[i].store(kDefaultPalette[i], std::memory_order_relaxed);
  // One hold of the lock: another thread drawing meanwhile sees the state before or after.
  const PageLock lock(*record);
  change_view_area(lock, 0, 0, record->width, record->height, 0);
  record->auto_refresh = true;
  change_back_color(lock, 0);
  record->draw_color = 15;
  record->fill_pattern = 1;
  record->fill_color = 15;

  // The record's fields alone do not reach the pages; this selects the matching pen, brush, text
  // colour and font on each of them.
  change_all_pages(lock, [](raster::Page& page) {
    page.select_pen(raster::white_pen());
    page.select_brush(raster::white_brush());
    page.set_text_color(page_color(15));
    page.set_text_boxed(true);
    page.select_font(raster::Font::system());
  });

  record->justify_y = 2;
  record->text_align_stale = 2;
  record->justify_x = 0;
  record->font_number = 0;
  record->text_orientation = 0;
  record->glyph_size = 1;
  record->glyph_scale_x_num = 1;
  record->glyph_scale_x_den = 1;
  record->glyph_scale_y_num = 1;
  record->glyph_scale_y_den = 1;
  record->last_error = 0;
  record->dash_style = 0;
  record->pen_width = 1;
  // With a back buffer, drawing goes to page 1 while page 0 is shown; otherwise both are page 0.
  record->drawing_page = record->back_buffered ? 1 : 0;
  record->shown_page = 0;
  record->aspect_x = 10000;
  record->aspect_y = 10000;
}
