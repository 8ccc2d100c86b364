// Text: how strings are read, where they are placed, how big they are, and drawing them.
#include <atomic>

#include "graphics/draw/drawing.h"
#include "graphics/draw/text_encoding.h"
#include "graphics/window/arguments.h"
#include "graphics/window/errors.h"
#include "graphics/window/window_list.h"

namespace vesk {
namespace {

// Setters refuse bad arguments before changing anything, then store either the process-wide
// encoding or the current window's justifications, which later measuring and drawing calls read.
// Alignment reaches the pages at once from set_text_align or, while text_align_stale is set, just
// before the next draw_text_at draws.
std::atomic<int> current_encoding{TEXT_WINDOWS_1252};

}  // namespace

raster::TextEncoding text_encoding() {
  // Relaxed order is enough because the encoding is a lone value that publishes no other data. The
  // cast keeps the number, so the TEXT_ constants and raster::TextEncoding must agree in value.
  return static_cast<raster::TextEncoding>(current_encoding.load(std::memory_order_relaxed));
}

void apply_text_align(WindowRecord& record) {
  // Both values index the flag tables unchecked; set_text_align admits only 0 to 2. With x 0 and y
  // 2, horizontal text takes horiz[0] | vert[2], vertical text horiz[2] | vert[0].
  const auto x = static_cast<std::size_t>(record.justify_x);
  const auto y = static_cast<std::size_t>(record.justify_y);
  // Vertical text swaps the roles of the two justifications; nothing is rotated.
  const unsigned flags = record.text_orientation == 0 ? horiz_align_flags[x] | vert_align_flags[y]
                                                      : horiz_align_flags[y] | vert_align_flags[x];
  for (auto& page : record.page_dc) page->set_text_align(flags);
}

}  // namespace vesk

using namespace vesk;

extern "C" void set_text_encoding(int encoding) {
  if (encoding != TEXT_WINDOWS_1252 && encoding != TEXT_UTF8) {
    refuse_argument("set_text_encoding: encoding %d is not TEXT_WINDOWS_1252 or TEXT_UTF8",
                    encoding);
    return;
  }
  current_encoding.store(encoding, std::memory_order_relaxed);
}

extern "C" void set_text_align(int horizontal, int vertical) {
  WindowRecord* record = lookup_window(nullptr);
  if (horizontal < 0 || horizontal > 2)
    return refuse(*record, "set_text_align: horizontal %d is not 0 to 2", horizontal);
  if (vertical < 0 || vertical > 2)
    return refuse(*record, "set_text_align: vertical %d is not 0 to 2", vertical);
  const PageLock lock(*record);
  record->justify_x = horizontal;
  record->justify_y = vertical;
  // The new values are applied just below, so the next draw_text_at has nothing left over to
  // apply.
  record->text_align_stale = 0;
  if (lock.has_pages()) apply_text_align(*record);
}

extern "C" void set_text_mode(int mode) {
  WindowRecord* record = lookup_window(nullptr);
  if (mode != TEXT_ON_BOX && mode != TEXT_LETTERS_ONLY)
    return refuse(*record, "set_text_mode: mode %d is not TEXT_ON_BOX or TEXT_LETTERS_ONLY", mode);
  change_all_pages(*record, [&](raster::Page& page) { page.set_text_boxed(mode == TEXT_ON_BOX); });
}

extern "C" int text_width(const char* text) {
  WindowRecord* record = lookup_window(nullptr);
  if (text == nullptr) {
    refuse(*record, "text_width: text is null");
    return 0;
  }
  const PageLock lock(*record);
  // The width comes back in 64 bits, so it is narrowed through saturate rather than by a plain
  // cast.
  const std::int64_t width = lock.drawing_page().text_width(text, text_encoding());
  return raster::saturate(width);
}

extern "C" int text_height(const char* text) {
  WindowRecord* record = lookup_window(nullptr);
  if (text == nullptr) {
    refuse(*record, "text_height: text is null");
    return 0;
  }
  // Empty text has no height and needs no lock. Any other string gets one line height, whatever it
  // contains.
  if (*text == '\0') return 0;
  const PageLock lock(*record);
  return lock.drawing_page().font().line_height();
}

extern "C" void draw_text_at(int x, int y, const char* text) {
  using namespace vesk;
  WindowRecord& record = *lookup_window(nullptr);
  PageLock lock(record);
  // The mark is cleared only when there are pages to take the flags; otherwise it stays set for a
  // later call.
  if (record.text_align_stale != 0 && lock.has_pages()) {
    record.text_align_stale = 0;
    apply_text_align(record);
  }
  // Only the text's box changed, so only it is repainted: the screen ends up the same as
  // after a repaint of the whole window, for a fraction of the copying.
  const raster::Rect box = lock.drawing_page().text_out(
      {x, y}, text != nullptr ? std::string_view(text) : std::string_view(), text_encoding());
  // Runs under the lock that covered the drawing. Null text is drawn as an empty string, not
  // refused as in text_width.
  refresh_area(lock, RepaintArea::of_text(box));
}
