#pragma once

#include <functional>

#include "platform/desktop/window.h"

namespace vesk::desktop {

// Whether the calling thread owns `window` (created it and runs its messages).
bool owned_by_calling_thread(const Window* window);

// The calling thread, while another thread finishes something it waits for (a dialog): handles
// the thread's own messages, so that its windows repaint and can be torn down meanwhile, until
// `finished()` is true. It is checked before each wait; whoever makes it true must then post a
// message (WM_NULL will do) to a window of this thread. False when a quit message arrived
// instead: the quit is posted again for the thread's own loop, and the caller must not touch the
// thread's windows any more.
bool run_modal_loop(const std::function<bool()>& finished);

}  // namespace vesk::desktop
