#pragma once

#include "platform/desktop/window.h"

namespace vesk::desktop {

struct Message {
  Window* window = nullptr;
  unsigned message = 0;
  WParam wparam = 0;
  LParam lparam = 0;
};

// Every thread has a message queue of its own, made on first use and never destroyed.

// Any thread: queues a message for the window's owner thread. Dropped if the window is dead.
void post_message(Window* window, unsigned message, WParam wparam, LParam lparam);
// Any thread: has the owner thread handle the message and returns its result. On the owner
// thread the procedure is called at once. 0 if the window is dead or dies before handling it.
Result send_message(Window* window, unsigned message, WParam wparam, LParam lparam);
// The calling thread's loop: handles sent messages while it waits, then returns the next posted
// message; when none is queued and a window of this thread needs painting, a WM_PAINT for it.
// False when a quit message is taken (its code in message.wparam).
bool get_message(Message& message);
Result dispatch_message(const Message& message);
void post_quit_message(int code);

// The default processing: answers WM_NCHITTEST from the backend's geometry, paints on WM_PAINT
// (an empty paint, so the update region is validated), turns the window system's own system
// commands into their actions (SC_CLOSE posts WM_CLOSE, SC_MINIMIZE, SC_KEYMENU opens the
// system menu), on WM_FRAMEPRESS asks the window's procedure for WM_NCHITTEST at the point and,
// on HTCAPTION, has the backend start moving the window with the pointer, applies the title
// and pointer asked for on WM_SETTEXT and WM_SETCURSORSHAPE (window_look.h), and ignores
// everything else with 0.
Result default_window_procedure(Window* window, unsigned message, WParam wparam, LParam lparam);

}  // namespace vesk::desktop
