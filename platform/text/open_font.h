#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/raster/typeface.h"

namespace vesk::text {

// A new font of the family, in `style` (FontStyle), `pixel_height` high, from whatever lays out
// text where the library runs: the machine's fonts on a desktop. Null, with why in `reason`,
// when there is no such font or none at all. The font cache (font_cache.h) asks here.
std::shared_ptr<raster::Typeface> open_font(std::string_view family, int pixel_height, int style,
                                            std::string& reason);

}  // namespace vesk::text
