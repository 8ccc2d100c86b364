#pragma once

#include "platform/raster/text_encoding.h"

namespace vesk {

// How strings passed to the library are read, process-wide; each call reads it once.
raster::TextEncoding text_encoding();

}  // namespace vesk
