/*
 * Answers open_font with a MachineFont, handing its null and its reason straight back to the
 * caller.
 */
#include "platform/text/open_font.h"

#include "platform/text/machine_font.h"

namespace vesk::text {

std::shared_ptr<raster::Typeface> open_font(std::string_view family, int pixel_height, int style,
                                            std::string& reason) {
  return MachineFont::open(family, pixel_height, style, reason);
}

}  // namespace vesk::text
