#pragma once

#include "platform/desktop/window.h"

namespace vesk {

class PageLock;

desktop::Result window_procedure(desktop::Window* window, unsigned message, desktop::WParam wparam,
                                 desktop::LParam lparam);
// Copies the rectangle to repaint from the shown page to the window's screen.
void paint_window(desktop::Window* window);
// Ends a paint begun under `lock`: copies its rectangle, and whatever drawing left unpainted,
// from the shown page to the screen, lets the pages go and shows the screen.
void finish_paint(PageLock& lock, const desktop::PaintContext& paint);
// True once a close_exits window's close box has started ending the process.
bool process_ending_from_close_box();
// Releases the pages and events and ends the window thread's loop.
void teardown_window(desktop::Window* window);

}  // namespace vesk
