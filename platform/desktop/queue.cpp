#include "platform/desktop/queue.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/desktop/backend.h"
#include "platform/desktop/messages.h"
#include "platform/desktop/thread_queue.h"
#include "platform/desktop/window_state.h"

namespace vesk::desktop {

namespace detail {

namespace {

// Marks `sent` answered with `result`, under its owner queue's mutex. A sender without a queue
// of its own is woken here; one with a queue is returned, to be woken (wake_sender) once that
// mutex is let go: two queues' mutexes are never held together.
ThreadQueue* answer(SentMessage& sent, Result result) {
  ThreadQueue* const sender = sent.sender;
  sent.result = result;
  sent.done.store(true, std::memory_order_release);
  // Still under the mutex: the sender cannot wake and leave (freeing `sent`) before this.
  if (sender == nullptr) sent.done_cv.notify_one();
  return sender;
}

// Under the sender's own mutex: it cannot look at `done` and then miss this.
void wake_sender(ThreadQueue* sender) {
  if (sender == nullptr) return;
  std::lock_guard lock(sender->mutex);
  sender->wake.notify_one();
}

// Answers every waiting sender whose message is for `window` (all of them when null) with 0.
// Called with the queue's mutex held; returns the senders to wake once it is let go.
std::vector<ThreadQueue*> abandon_sends(ThreadQueue& queue, const Window* window) {
  std::vector<ThreadQueue*> senders;
  std::erase_if(queue.sent, [&](SentMessage* sent) {
    if (window && sent->message.window != window) return false;
    if (ThreadQueue* sender = answer(*sent, 0)) senders.push_back(sender);
    return true;
  });
  return senders;
}

// Called with `lock` on the queue's mutex and a message sent to it: handles the oldest such
// message on the calling thread (the queue's owner) and answers its sender. Returns with the
// lock held again.
void handle_sent(ThreadQueue& queue, std::unique_lock<std::mutex>& lock) {
  SentMessage* sent = queue.sent.front();
  queue.sent.pop_front();
  lock.unlock();
  const Result result = dispatch_message(sent->message);
  lock.lock();
  if (ThreadQueue* sender = answer(*sent, result)) {
    lock.unlock();
    wake_sender(sender);
    lock.lock();
  }
}

}  // namespace

void end_thread(ThreadQueue& queue) {
  std::vector<Window*> windows;
  {
    std::lock_guard lock(queue.mutex);
    windows = queue.windows;
  }
  for (Window* window : windows) destroy_window(window);
  std::vector<ThreadQueue*> senders;
  {
    std::lock_guard lock(queue.mutex);
    queue.ended = true;
    queue.posted.clear();
    queue.quit_code.reset();
    senders = abandon_sends(queue, nullptr);
    // The queue itself stays (windows of this thread keep pointing at it); its storage goes.
    std::vector<Window*>().swap(queue.windows);
  }
  for (ThreadQueue* sender : senders) wake_sender(sender);
}

bool retire_window(Window& window) {
  WindowAccess::State& st = WindowAccess::state(window);
  ThreadQueue& queue = *st.owner;
  std::vector<ThreadQueue*> senders;
  {
    std::lock_guard lock(queue.mutex);
    {
      std::lock_guard window_lock(st.mutex);
      if (!st.alive.load(std::memory_order_relaxed)) return false;
      // Dead before the region goes: see Window::add_update.
      st.alive.store(false, std::memory_order_seq_cst);
      WindowAccess::update_region(window).take();
      // A dead window object stays for good; what it no longer needs goes now.
      std::vector<MenuEntry>().swap(st.menu);
    }
    st.painted.notify_all();
    std::erase_if(queue.posted, [&](const Message& message) { return message.window == &window; });
    senders = abandon_sends(queue, &window);
    std::erase(queue.windows, &window);
  }
  for (ThreadQueue* sender : senders) wake_sender(sender);
  return true;
}

}  // namespace detail

namespace {

using detail::SentMessage;
using detail::ThreadQueue;

using Clock = std::chrono::steady_clock;

// The first live window of the queue whose paint is due: something to paint, and its next frame
// has come (or someone waits for the paint). Otherwise null, with `next` the earliest time one
// falls due (unchanged when nothing waits to be painted). Called with the queue's mutex.
Window* window_needing_paint(const ThreadQueue& queue, std::optional<Clock::time_point>& next) {
  std::optional<Clock::time_point> now;
  for (Window* window : queue.windows) {
    if (window->update_region().empty()) continue;
    const WindowAccess::State& st = WindowAccess::state(*window);
    std::lock_guard lock(st.mutex);
    if (st.paint_wanted) return window;
    const Clock::time_point due = st.next_frame;
    // The clock only when something waits: an idle thread reads nothing.
    if (!now) now = Clock::now();
    if (due <= *now) return window;
    if (!next || due < *next) next = due;
  }
  return nullptr;
}

}  // namespace

void post_message(Window* window, unsigned message, WParam wparam, LParam lparam) {
  if (!window) return;
  WindowAccess::State& st = WindowAccess::state(*window);
  ThreadQueue& queue = *st.owner;
  std::lock_guard lock(queue.mutex);
  if (!st.alive.load(std::memory_order_relaxed) || queue.ended) return;
  queue.posted.push_back({window, message, wparam, lparam});
  queue.wake.notify_one();
}

Result send_message(Window* window, unsigned message, WParam wparam, LParam lparam) {
  if (!window || !window->alive()) return 0;
  WindowAccess::State& st = WindowAccess::state(*window);
  ThreadQueue& queue = *st.owner;
  if (&queue == detail::current_queue_if_any())
    return dispatch_message({window, message, wparam, lparam});

  SentMessage sent;
  sent.message = {window, message, wparam, lparam};
  ThreadQueue* const mine = detail::current_queue_if_any();
  sent.sender = mine;
  {
    std::unique_lock lock(queue.mutex);
    if (!st.alive.load(std::memory_order_relaxed) || queue.ended) return 0;
    queue.sent.push_back(&sent);
    queue.wake.notify_one();
    // The owner, a destroy_window or the end of the owner thread sets `done`.
    if (mine == nullptr) {
      sent.done_cv.wait(lock, [&] { return sent.done.load(std::memory_order_acquire); });
      return sent.result;
    }
  }
  // A thread with a queue of its own (a window's thread: a click handler closing another window)
  // answers what is sent to it while it waits, so two such threads sending to each other at once
  // never wait for each other for good.
  std::unique_lock lock(mine->mutex);
  for (;;) {
    if (sent.done.load(std::memory_order_acquire)) return sent.result;
    if (!mine->sent.empty()) {
      detail::handle_sent(*mine, lock);
      continue;
    }
    mine->wake.wait(lock);
  }
}

bool get_message(Message& message) {
  ThreadQueue& queue = detail::current_queue();
  std::unique_lock lock(queue.mutex);
  for (;;) {
    if (!queue.sent.empty()) {
      detail::handle_sent(queue, lock);
      continue;
    }
    if (!queue.posted.empty()) {
      message = queue.posted.front();
      queue.posted.pop_front();
      return true;
    }
    if (queue.quit_code) {
      message = {nullptr, WM_QUIT, static_cast<WParam>(*queue.quit_code), 0};
      queue.quit_code.reset();
      return false;
    }
    std::optional<Clock::time_point> next_paint;
    if (Window* window = window_needing_paint(queue, next_paint)) {
      message = {window, WM_PAINT, 0, 0};
      return true;
    }
    queue.waiting.store(true, std::memory_order_relaxed);
    if (next_paint) {
      queue.wake.wait_until(lock, *next_paint);
    } else {
      queue.wake.wait(lock);
    }
    queue.waiting.store(false, std::memory_order_relaxed);
  }
}

Result dispatch_message(const Message& message) {
  if (!message.window || !message.window->alive()) return 0;
  return WindowAccess::state(*message.window)
      .procedure(message.window, message.message, message.wparam, message.lparam);
}

void post_quit_message(int code) {
  ThreadQueue& queue = detail::current_queue();
  std::lock_guard lock(queue.mutex);
  queue.quit_code = code;
}

}  // namespace vesk::desktop
