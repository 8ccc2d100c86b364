#pragma once

#include "graphics/window/window_record.h"
#include "platform/desktop/window.h"

namespace vesk {

// The mouse step, run first for every message: a mouse message (0x200 to 0x209) leaves its
// client position in the click queue of its kind and in the last mouse position, and calls the
// kind's handler. Other messages, and windows without a record, are left alone.
void record_mouse_message(WindowRecord* record, unsigned message, desktop::LParam lparam);

}  // namespace vesk
