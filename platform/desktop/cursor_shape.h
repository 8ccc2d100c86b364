#pragma once

namespace vesk::desktop {

// The pointer shapes a window may ask for over its client area; arrow is every window's own.
// The values are the public ones (CURSOR_SHAPE_...).
enum class CursorShape : int { arrow = 0, crosshair = 1, hand = 2, text = 3, wait = 4 };
inline constexpr int kCursorShapeCount = 5;

}  // namespace vesk::desktop
