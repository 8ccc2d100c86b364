#include "platform/text/open_font.h"

namespace vesk::text {

// The web build has no fontconfig or FreeType: outside a browser page there is no font but the
// built-in one.
std::shared_ptr<raster::Typeface> open_font(std::string_view family, int, int,
                                            std::string& reason) {
  reason = std::string(family) + ": machine fonts are not available here (only the built-in font)";
  return nullptr;
}

}  // namespace vesk::text
