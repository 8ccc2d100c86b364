#include "platform/desktop/modal_loop.h"

#include "platform/desktop/queue.h"
#include "platform/desktop/thread_queue.h"
#include "platform/desktop/window_state.h"

namespace vesk::desktop {

bool owned_by_calling_thread(const Window* window) {
  if (window == nullptr) return false;
  return WindowAccess::state(*window).owner == detail::current_queue_if_any();
}

bool run_modal_loop(const std::function<bool()>& finished) {
  while (!finished()) {
    Message message;
    if (!get_message(message)) {
      post_quit_message(static_cast<int>(message.wparam));
      return false;
    }
    dispatch_message(message);
  }
  return true;
}

}  // namespace vesk::desktop
