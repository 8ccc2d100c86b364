// Fonts: the built-in one and the machine's.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "graphics/draw/arguments.h"
#include "graphics/draw/drawing.h"
#include "graphics/draw/text_encoding.h"
#include "graphics/window/page_lock.h"
#include "graphics/window/window_list.h"
#include "platform/text/font_cache.h"

namespace {

constexpr int kMaxFontHeight = 1024;

// The family's name in UTF-8: the caller's own bytes when they are ASCII, as font names mostly
// are, so that a switch copies nothing.
std::string_view utf8_name(const char* family, std::string& converted) {
  const std::string_view bytes(family);
  const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
  if (std::all_of(bytes.begin(), bytes.end(), ascii)) return bytes;
  converted = vesk::raster::to_utf8(bytes, vesk::text_encoding());
  return converted;
}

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
  raster::Font font = raster::Font::system();
  if (family == nullptr || *family == '\0') {
    font = raster::Font::system(std::max(1, pixel_height / raster::Font::height));
  } else {
    std::string converted;
    const std::string_view name = utf8_name(family, converted);
    {
      // The font the window has stays; one it had lately goes back on its pages.
      const PageLock lock(*record);
      if (lock.has_pages() &&
          (text::FontCache::gave_out(lock.page(0).font().typeface, name, pixel_height, style) ||
           record->recent_fonts.bring_back(record->page_dc, name, pixel_height, style))) {
        return true;
      }
    }
    // Found (or opened) with no lock held: reading font files takes a while.
    std::string reason;
    std::shared_ptr<raster::Typeface> typeface =
        text::FontCache::process().open(name, pixel_height, style, reason);
    if (!typeface) {
      refuse(*record, "set_font: %s", reason.c_str());
      return false;
    }
    font.typeface = std::move(typeface);
  }
  const PageLock lock(*record);
  if (lock.has_pages()) record->recent_fonts.select(record->page_dc, font);
  return true;
}
