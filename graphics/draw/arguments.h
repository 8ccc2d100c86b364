#pragma once

#include <cstdint>

#include "graphics/window/window_record.h"

namespace vesk {

// The result code of a call refused for an argument out of range.
inline constexpr std::int32_t kBadArgument = -11;

// Records the refusal of a call on the window; nothing else changes.
inline void refuse(WindowRecord& record) {
  record.last_error = kBadArgument;
}

}  // namespace vesk
