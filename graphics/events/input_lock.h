#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

namespace vesk {

// The lock over one window's input: its key queue, click queues, keep flags, handler slots,
// last mouse position, event stream and what it knows is held, which the window thread writes
// and the program thread reads. Nothing waits while holding it (the readers wait on its
// condition variables, which release it). It is
// never the page mutex and is never held while a click handler runs. The record shares it with
// every read_key that waits, so a reader still waiting when the window goes never touches the
// freed record: it sees `closed` and gives up.
struct InputLock {
  std::mutex mutex;
  // Woken for every byte put in the key queue, and when the window closes.
  std::condition_variable key_queued;
  // Woken for every event put in the event stream, and when the window closes.
  std::condition_variable event_queued;
  // Set by the window's teardown: input that arrives afterwards is dropped.
  bool closed = false;

  void close() {
    {
      std::lock_guard lock(mutex);
      closed = true;
    }
    key_queued.notify_all();
    event_queued.notify_all();
  }
  bool is_closed() {
    std::lock_guard lock(mutex);
    return closed;
  }
};

}  // namespace vesk
