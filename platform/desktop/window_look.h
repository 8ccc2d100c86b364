#pragma once

#include <optional>
#include <string>

#include "platform/desktop/cursor_shape.h"
#include "platform/desktop/window.h"

namespace vesk::desktop {

// Any thread: the window's title (UTF-8) and its pointer over the client area. The change is
// kept here and applied by the backend on the window's owner thread (the one that may touch the
// backend's side of the window), which the caller waits for; that thread applies what was asked
// last, so calls from several threads end with the last one's look. False, with
// last_error_text set, when the backend cannot, or the window is gone.
bool set_window_title(Window* window, const std::string& title);
// Changes the shape, the visibility or both (nullopt keeps it).
bool set_window_cursor(Window* window, std::optional<CursorShape> shape,
                       std::optional<bool> visible);

// What the owner thread does with the messages the two send (default_window_procedure calls it).
Result handle_look_message(Window* window, unsigned message, LParam lparam);

}  // namespace vesk::desktop
