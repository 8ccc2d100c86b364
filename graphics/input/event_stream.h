#pragma once

#include "graphics/window/window_record.h"
#include "platform/desktop/window.h"

namespace vesk {

// Under the record's input lock: the event that a key, character, mouse or wheel message makes
// goes at the back of the window's stream (time stamped now), and what the window knows is held
// follows the message; losing the focus releases everything. The mouse step and the two key
// handlers call it inside their own hold of the lock, so that each message takes it once.
// True when an event was queued.
bool queue_input_event(WindowRecord& record, unsigned message, desktop::WParam wparam,
                       desktop::LParam lparam);

// The event step of the input messages that no handler of the window procedure takes (key
// releases, the window system's keys, characters beyond the code page, the wheel and the focus
// coming and going, which make the focus events), on the window's thread. Other messages,
// windows without a record and windows torn down are left alone.
void record_input_event(WindowRecord* record, unsigned message, desktop::WParam wparam,
                        desktop::LParam lparam);

// The close button was pressed on a window that stays open: EVENT_CLOSE.
void queue_close_event(WindowRecord& record);

}  // namespace vesk
