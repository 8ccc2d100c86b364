#pragma once

#include "graphics/window/window_record.h"
#include "platform/desktop/window.h"

namespace vesk {

// The mouse step, run first for every message: a mouse message (0x200 to 0x209) leaves its
// client position in the click queue of its kind and as the mouse position, and its event in
// the stream (its button and key flags from `flags`, the message's wParam; 0 when none is held),
// all under one hold of the input lock; then the kind's handler is called without it. Other
// messages, and windows without a record, are left alone.
void record_mouse_message(WindowRecord* record, unsigned message, desktop::LParam lparam,
                          desktop::WParam flags = 0);

}  // namespace vesk
