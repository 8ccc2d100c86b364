// Colours, the viewport and the default drawing state of a window.
#include <mutex>
#include <optional>

#include "graphics/draw/drawing.h"
#include "graphics/window/window_list.h"

namespace vesk {

std::array<std::int32_t, 16> palette{};

namespace {

constexpr std::array<std::int32_t, 16> kDefaultPalette{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF8080, 0x80FF80, 0xFFFF80, 0x8080FF, 0xFF80FF, 0x00FFFF, 0xFFFFFF,
};

}  // namespace

std::int32_t palette_rgb(Color color) {
  if (color < 0 || color > 15) return color & 0xFFFFFF;
  return palette[static_cast<std::size_t>(color)];
}

}  // namespace vesk

using namespace vesk;

extern "C" void set_back_color(Color color) {
  WindowRecord* record = lookup_window(nullptr);
  record->back_color = color;
  const raster::ColorRef rgb = page_color(color);
  change_all_pages(*record, [&](raster::Page& page) { page.set_background_color(rgb); });
}

extern "C" void set_view_area(int left, int top, int right, int bottom, int clip) {
  WindowRecord* record = lookup_window(nullptr);
  record->view_left = left;
  record->view_top = top;
  record->view_right = right;
  record->view_bottom = bottom;
  record->view_clip = clip;
  std::optional<raster::Rect> region;
  if (clip != 0) region = raster::Rect{left, top, right, bottom};
  change_all_pages(*record, [&](raster::Page& page) {
    page.set_clip(region);
    page.set_origin({left, top});
    page.move_to({0, 0});
  });
}

extern "C" void reset_drawing_state(void) {
  WindowRecord* record = lookup_window(nullptr);
  set_view_area(0, 0, record->width, record->height, 0);
  {
    std::lock_guard lock(record->input_lock->mutex);
    record->mouse_x = 0;
    record->mouse_y = 0;
  }
  record->auto_refresh = true;
  palette = kDefaultPalette;
  set_back_color(0);
  record->draw_color = 15;
  record->fill_pattern = 1;
  record->fill_color = 15;

  change_all_pages(*record, [](raster::Page& page) {
    page.select_pen(raster::white_pen());
    page.select_brush(raster::white_brush());
    page.set_text_color(page_color(15));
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
  // Painting reads which page is shown under the page mutex, at any time.
  {
    const PageLock lock(*record);
    record->drawing_page = record->back_buffered ? 1 : 0;
    record->shown_page = 0;
  }
  record->aspect_x = 10000;
  record->aspect_y = 10000;
}
