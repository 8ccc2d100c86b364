#pragma once

#include "graphics/window/window_record.h"
#include "platform/desktop/window.h"

namespace vesk {

// The event step, run on the window's thread for every message before the mouse step: a key,
// character, mouse or wheel message becomes an event at the back of the window's stream (time
// stamped now) and updates what the window knows is held; the focus coming and going makes its
// events too, and losing it releases everything.
// Other messages, windows without a record and windows torn down are left alone.
void record_input_event(WindowRecord* record, unsigned message, desktop::WParam wparam,
                        desktop::LParam lparam);

// The close button was pressed on a window that stays open: EVENT_CLOSE.
void queue_close_event(WindowRecord& record);

}  // namespace vesk
