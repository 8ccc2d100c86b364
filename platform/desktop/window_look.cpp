#include "platform/desktop/window_look.h"

#include <mutex>
#include <unordered_map>

#include "platform/desktop/backend.h"
#include "platform/desktop/messages.h"
#include "platform/desktop/queue.h"

namespace vesk::desktop {

namespace {

// What each window was last asked to look like. Windows are never freed, so neither are their
// entries (one small record per window opened).
struct Look {
  std::string title;
  CursorShape shape = CursorShape::arrow;
  bool visible = true;
};

std::mutex looks_mutex;
std::unordered_map<const Window*, Look>& looks() {
  static auto* map = new std::unordered_map<const Window*, Look>;
  return *map;
}

Look look_of(const Window* window) {
  std::lock_guard lock(looks_mutex);
  return looks()[window];
}

// Sent, not posted: the error text lives on this stack until the owner has handled the
// message. On the owner thread the procedure runs at once.
bool send_look(Window* window, unsigned message) {
  std::string error;
  if (send_message(window, message, 0, reinterpret_cast<LParam>(&error)) != 0) return true;
  set_last_error_text(error.empty() ? "The window has been closed." : error);
  return false;
}

}  // namespace

bool set_window_title(Window* window, const std::string& title) {
  {
    std::lock_guard lock(looks_mutex);
    looks()[window].title = title;
  }
  return send_look(window, WM_SETTEXT);
}

bool set_window_cursor(Window* window, std::optional<CursorShape> shape,
                       std::optional<bool> visible) {
  {
    std::lock_guard lock(looks_mutex);
    Look& look = looks()[window];
    if (shape) look.shape = *shape;
    if (visible) look.visible = *visible;
  }
  return send_look(window, WM_SETCURSORSHAPE);
}

Result handle_look_message(Window* window, unsigned message, LParam lparam) {
  auto* error = reinterpret_cast<std::string*>(lparam);
  if (error == nullptr) return 0;
  const Look look = look_of(window);
  const bool applied = message == WM_SETTEXT
                           ? backend().set_title(*window, look.title)
                           : backend().set_cursor(*window, look.shape, look.visible);
  if (applied) return 1;
  *error = last_error_text();
  return 0;
}

}  // namespace vesk::desktop
