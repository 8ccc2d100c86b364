#pragma once

#include <cstdint>

namespace vesk {

// The largest client side in pixels, and what the five bitmaps of one window (four pages and
// the screen) may take at most; half of the machine's memory is a further limit.
inline constexpr std::int64_t kMaxWindowSide = 32767;
inline constexpr std::int64_t kWindowMemoryBudget = std::int64_t{4} << 30;
// Whether a window of this client size may be made: each side from 1 to kMaxWindowSide, and
// its bitmaps within the budget.
bool window_size_fits(std::int64_t width, std::int64_t height);

}  // namespace vesk
