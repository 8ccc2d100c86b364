#include "platform/desktop/modal_loop.h"

#include <cstdio>

#include "platform/desktop/messages.h"
#include "platform/desktop/queue.h"
#include "platform/desktop/thread_queue.h"
#include "platform/desktop/window_state.h"

namespace vesk::desktop {

namespace {

// Whether this thread waits for a dialog now.
thread_local bool waiting_for_dialog = false;

// Shared between the waiting thread and the backend's answer, which may come late.
struct DialogClosing {
  std::mutex mutex;
  bool closed = false;
};

// Wakes `queue`'s thread with a message for no window, which its loop takes and drops.
void wake(detail::ThreadQueue& queue) {
  std::lock_guard lock(queue.mutex);
  if (queue.ended) return;
  queue.posted.push_back({nullptr, WM_NULL, 0, 0});
  queue.wake.notify_one();
}

// Handles the calling thread's messages until `closing` is set; false when a quit came first (it
// is posted again for the thread's own loop).
bool run_modal_loop(DialogClosing& closing) {
  for (;;) {
    {
      std::lock_guard lock(closing.mutex);
      if (closing.closed) return true;
    }
    Message message;
    if (!get_message(message)) {
      post_quit_message(static_cast<int>(message.wparam));
      return false;
    }
    dispatch_message(message);
  }
}

}  // namespace

bool owned_by_calling_thread(const Window* window) {
  if (window == nullptr) return false;
  return WindowAccess::state(*window).owner == detail::current_queue_if_any();
}

DialogEnd wait_for_dialog(const std::function<DismissDialog(std::function<void()> closed)>& open) {
  if (waiting_for_dialog) return DialogEnd::busy;
  struct Waiting {
    Waiting() { waiting_for_dialog = true; }
    ~Waiting() { waiting_for_dialog = false; }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;
  } waiting;
  auto closing = std::make_shared<DialogClosing>();
  detail::ThreadQueue* queue = &detail::current_queue();  // never destroyed
  const DismissDialog dismiss = open([closing, queue] {
    {
      std::lock_guard lock(closing->mutex);
      if (closing->closed) return;
      closing->closed = true;
    }
    wake(*queue);
  });
  if (run_modal_loop(*closing)) return DialogEnd::closed;
  if (dismiss) dismiss();
  return DialogEnd::abandoned;
}

void message_box(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  wait_for_dialog([&](std::function<void()> closed) {
    return backend().open_message_box(caption, text, std::move(closed));
  });
}

std::optional<std::string> ask_save_file_name(const SaveFileRequest& request) {
  std::optional<std::optional<std::string>> answer = wait_for_answer<std::optional<std::string>>(
      [&](auto answered) { return backend().open_save_dialog(request, std::move(answered)); });
  return answer ? std::move(*answer) : std::nullopt;
}

}  // namespace vesk::desktop
