// Fonts: the built-in one and the machine's.
#include <algorithm>
#include <memory>
#include <string>

#include "graphics/draw/arguments.h"
#include "graphics/draw/drawing.h"
#include "graphics/draw/text_encoding.h"
#include "graphics/window/window_list.h"
#include "platform/text/machine_font.h"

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
    // Found and opened before the page lock is taken: reading font files takes a while.
    const std::string name = raster::to_utf8(family, text_encoding());
    std::string reason;
    std::shared_ptr<text::MachineFont> typeface =
        text::MachineFont::open(name, pixel_height, style, reason);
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
