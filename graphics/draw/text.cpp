// Text output.
#include "graphics/draw/drawing.h"
#include "graphics/draw/text_encoding.h"
#include "graphics/window/window_list.h"

namespace vesk {

void apply_text_align(WindowRecord& record) {
  const auto x = static_cast<std::size_t>(record.justify_x);
  const auto y = static_cast<std::size_t>(record.justify_y);
  // Vertical text swaps the roles of the two justifications; nothing is rotated.
  const unsigned flags = record.text_orientation == 0 ? horiz_align_flags[x] | vert_align_flags[y]
                                                      : horiz_align_flags[y] | vert_align_flags[x];
  for (auto& page : record.page_dc) page->set_text_align(flags);
}

}  // namespace vesk

extern "C" void draw_text_at(int x, int y, const char* text) {
  using namespace vesk;
  WindowRecord& record = *lookup_window(nullptr);
  PageLock lock(record);
  if (record.text_align_stale != 0) {
    record.text_align_stale = 0;
    apply_text_align(record);
  }
  // Only the text's box changed, so only it is repainted: the screen ends up the same as
  // after a repaint of the whole window, for a fraction of the copying.
  const raster::Rect box = lock.drawing_page().text_out(
      {x, y}, text != nullptr ? std::string_view(text) : std::string_view(), text_encoding());
  unlock_and_refresh_box(lock, box);
}
