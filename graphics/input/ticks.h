#pragma once

#include <cstdint>

namespace vesk {

// Milliseconds of a monotonic clock since the library first asked for it; wraps after 49.7
// days. The time stamp of every event.
std::uint32_t ticks_ms();

}  // namespace vesk
