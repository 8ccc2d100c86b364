#pragma once

#include "platform/desktop/window.h"

namespace vesk {

desktop::Result window_procedure(desktop::Window* window, unsigned message, desktop::WParam wparam,
                                 desktop::LParam lparam);
// True once a close_exits window's close box has started ending the process.
bool process_ending_from_close_box();
// Releases the pages and events and ends the window thread's loop.
void teardown_window(desktop::Window* window);

}  // namespace vesk
