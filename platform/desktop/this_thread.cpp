// What the desktop layer keeps per thread: its queue and the text of its last failure.

#include <string>
#include <utility>

#include "platform/desktop/keep_reachable.h"
#include "platform/desktop/thread_queue.h"
#include "platform/desktop/window.h"

namespace vesk::desktop {

namespace {

// One object, so the error text outlives the end of the thread's windows: destroying them may
// call into a backend that sets it.
struct ThisThread {
  detail::ThreadQueue* queue = nullptr;
  std::string last_error;
  ~ThisThread() {
    if (queue) detail::end_thread(*queue);
  }
};

thread_local ThisThread this_thread;

}  // namespace

detail::ThreadQueue& detail::current_queue() {
  if (!this_thread.queue) {
    this_thread.queue = new ThreadQueue;
    keep_reachable(this_thread.queue);
  }
  return *this_thread.queue;
}

detail::ThreadQueue* detail::current_queue_if_any() {
  return this_thread.queue;
}

const std::string& last_error_text() {
  return this_thread.last_error;
}
void set_last_error_text(std::string text) {
  this_thread.last_error = std::move(text);
}

}  // namespace vesk::desktop
