#pragma once

#include <cstdint>

#include "platform/desktop/window.h"

namespace vesk {

// WM_KEYDOWN: the special keys go into the key queue as 0 and their scan code; arrows also set
// the key event. Each handler puts its message's event in the stream and its bytes in the queue
// under one hold of the input lock and wakes the readers once; both drop what arrives after the
// window's teardown.
void queue_key_down(desktop::Window* window, unsigned vk, int repeat_count, unsigned key_flags);
// WM_CHAR: the character's low byte goes into the key queue and the key event is set.
void queue_char(desktop::Window* window, unsigned character, int repeat_count);

// The second byte queued for a special key, or 0 when the key is not one of them.
std::uint8_t special_key_code(unsigned vk);

}  // namespace vesk
