#pragma once

#include "graphics/window/errors.h"
#include "graphics/window/window_record.h"

namespace vesk {

// Records the refusal of a call on the window: its last error becomes kBadArgument and the
// thread's error text says which call and which argument, formatted as printf does
// ("select_fill: pattern 99 is not 0 to 12"). Nothing else changes.
[[gnu::format(printf, 2, 3)]] void refuse(WindowRecord& record, const char* format, ...);

}  // namespace vesk
