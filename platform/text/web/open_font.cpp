#include "platform/text/open_font.h"

#include "platform/text/web/web_typeface.h"

namespace vesk::text {

// The web build has no fontconfig or FreeType: a page's fonts are the browser's; outside a page
// (under node) there is no font but the built-in one.
std::shared_ptr<raster::Typeface> open_font(std::string_view family, int pixel_height, int style,
                                            std::string& reason) {
  return WebTypeface::open(family, pixel_height, style, reason);
}

}  // namespace vesk::text
