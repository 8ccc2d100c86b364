#include <cstdint>

#include "platform/desktop/backend.h"
#include "platform/desktop/messages.h"
#include "platform/desktop/queue.h"
#include "platform/desktop/window_look.h"

namespace vesk::desktop {

namespace {

// x and y of a point parameter, each a signed 16-bit value.
Point point_from_param(LParam lparam) {
  const auto bits = static_cast<std::uintptr_t>(lparam);
  return {static_cast<std::int16_t>(bits & 0xFFFF),
          static_cast<std::int16_t>((bits >> 16) & 0xFFFF)};
}

}  // namespace

Result default_window_procedure(Window* window, unsigned message, WParam wparam, LParam lparam) {
  if (!window || !window->alive()) return 0;
  switch (message) {
    case WM_NCHITTEST:
      return backend().hit_test(*window, point_from_param(lparam));
    case WM_FRAMEPRESS:
      // The window's own procedure decides what of its frame drags it.
      if (send_message(window, WM_NCHITTEST, 0, lparam) == HTCAPTION && window->alive())
        backend().begin_move_drag(*window, point_from_param(lparam), wparam);
      return 0;
    case WM_SETTEXT:
    case WM_SETCURSORSHAPE:
      return handle_look_message(window, message, lparam);
    case WM_PAINT:
      // An empty paint: the update region is validated, the screen keeps what it holds.
      window->end_paint(window->begin_paint());
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are the window system's own.
      switch (wparam & 0xFFF0) {
        case SC_CLOSE:
          post_message(window, WM_CLOSE, 0, 0);
          break;
        case SC_MINIMIZE:
          backend().minimize_window(*window);
          break;
        case SC_KEYMENU:
          backend().open_system_menu(*window);
          break;
        default:
          break;
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace vesk::desktop
