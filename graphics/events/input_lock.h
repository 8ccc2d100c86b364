#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

namespace vesk {

// The lock over one window's input: its key queue, click queues, keep flags, handler slots,
// mouse position, event stream and what it knows is held, which the window thread writes and
// the program thread reads. Each input message takes it once (apply). Nothing waits while
// holding it (the readers wait on its condition variable, which releases it). It is never the
// page mutex and is never held while a click handler runs. The record shares it with every
// reader that waits, so a reader still waiting when the window goes never touches the freed
// record: it sees `closed` and gives up.
struct InputLock {
  std::mutex mutex;
  // Woken once for each message that queued key bytes or an event, and when the window closes;
  // read_key and read_event each wait on it for what they take.
  std::condition_variable queued;
  // Set by the window's teardown: input that arrives afterwards is dropped.
  bool closed = false;

  // One message's change to the input: runs `change` under the lock, unless the window is
  // closed, and wakes the readers once the lock is let go if it returns true (it queued
  // something). False when the window was closed and nothing ran.
  template <class Change>
  bool apply(Change change) {
    bool woken = false;
    {
      std::lock_guard lock(mutex);
      if (closed) return false;
      woken = change();
    }
    if (woken) queued.notify_all();
    return true;
  }

  void close() {
    {
      std::lock_guard lock(mutex);
      closed = true;
    }
    queued.notify_all();
  }
};

}  // namespace vesk
