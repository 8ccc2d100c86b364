// Fonts: the built-in one and the machine's.
#include <algorithm>
#include <memory>
#include <string>

#include "graphics/draw/arguments.h"
#include "graphics/draw/drawing.h"
#include "graphics/draw/text_encoding.h"
#include "graphics/window/page_lock.h"
#include "graphics/window/window_list.h"
#include "platform/text/font_cache.h"

namespace {

constexpr int kMaxFontHeight = 1024;

}  // namespace

using namespace vesk;

extern "C" bool set_font(const char* family, int pixel_height, int style) {
  WindowRecord* record = lookup_window(nullptr);
  if (pixel_height < 1 || pixel_height > kMaxFontHeight) {
    refuse(*record, "set_font: height %d is not 1 to %d", pixel_height, kMaxFontHeight);
    return false;
  }
  if ((style & ~(FONT_BOLD | FONT_ITALIC)) != 0) {
    refuse(*record, "set_font: style %d is not a combination of FONT_BOLD and FONT_ITALIC", style);
    return false;
  }
  raster::Font font;
  if (family == nullptr || *family == '\0') {
    font = raster::Font::system(std::max(1, pixel_height / raster::Font::height));
  } else {
    const std::string name = raster::to_utf8(family, text_encoding());
    {
      // Asked for the font it has, a window keeps it rather than take a second one.
      const PageLock lock(*record);
      if (lock.has_pages() &&
          text::FontCache::gave_out(lock.page(0).font().typeface, name, pixel_height, style)) {
        return true;
      }
    }
    // Found (or opened) before the page lock is taken again: reading font files takes a while.
    // The font the pages let go goes back to the cache for the next switch.
    std::string reason;
    std::shared_ptr<text::MachineFont> typeface =
        text::FontCache::process().open(name, pixel_height, style, reason);
    if (!typeface) {
      refuse(*record, "set_font: %s", reason.c_str());
      return false;
    }
    font = raster::Font::system();
    font.typeface = std::move(typeface);
  }
  change_all_pages(*record, [&](raster::Page& page) { page.select_font(font); });
  return true;
}
