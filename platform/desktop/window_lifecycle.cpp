#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>

#include "platform/desktop/backend.h"
#include "platform/desktop/messages.h"
#include "platform/desktop/queue.h"
#include "platform/desktop/window.h"
#include "platform/desktop/window_state.h"

namespace vesk::desktop {

Window* create_window(const WindowParams& params, WindowProcedure procedure) {
  detail::ThreadQueue& queue = detail::current_queue();
  Window* window = nullptr;
  try {
    window = WindowAccess::make(params, queue, procedure ? procedure : default_window_procedure);
  } catch (const std::bad_alloc&) {
    set_last_error_text(std::strerror(ENOMEM));
    return nullptr;
  } catch (const std::length_error&) {  // a screen bitmap larger than memory can address
    set_last_error_text(std::strerror(ENOMEM));
    return nullptr;
  }
  {
    std::lock_guard lock(queue.mutex);
    queue.windows.push_back(window);
  }
  set_last_error_text({});
  if (!backend().create_window(*window)) {
    // The object stays allocated, dead, like every destroyed window: the backend may have
    // handed the pointer to another thread before it failed.
    detail::retire_window(*window);
    WindowAccess::release_screen(*window);
    if (last_error_text().empty()) set_last_error_text("The window cannot be created");
    return nullptr;
  }
  return window;
}

void show_window(Window* window) {
  if (!window || !window->alive()) return;
  // A window that comes into view has all of its client area to paint.
  window->invalidate(std::nullopt);
  backend().show_window(*window);
}

void update_window(Window* window) {
  // On the owner thread this calls the procedure at once, as a paint must happen before return.
  if (window && window->alive() && !window->update_region().empty())
    send_message(window, WM_PAINT, 0, 0);
}

void destroy_window(Window* window) {
  if (!window || !detail::retire_window(*window)) return;
  {
    // A thread that has just drawn may still be showing its paint; the window system's window
    // goes after it. No paint can begin on a dead window.
    WindowAccess::State& st = WindowAccess::state(*window);
    std::unique_lock lock(st.mutex);
    st.painted.wait(lock, [&] { return !st.painting; });
  }
  backend().destroy_window(*window);
  // After the backend let go of the window, so nothing reads the screen any more.
  WindowAccess::release_screen(*window);
}

}  // namespace vesk::desktop
