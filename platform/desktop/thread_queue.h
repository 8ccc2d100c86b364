#pragma once

// Internal to the desktop layer: one thread's message queue.

#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/desktop/queue.h"

namespace vesk::desktop::detail {

struct ThreadQueue;

// A message that a thread is waiting on. It lives on the sender's stack, which stays put until
// `done` is set under the owner queue's mutex.
struct SentMessage {
  Message message;
  Result result = 0;
  std::atomic<bool> done{false};
  // A sender without a queue of its own waits here, with the owner queue's mutex.
  std::condition_variable done_cv;
  // A sender with a queue of its own waits on that queue, answering what is sent to it meanwhile.
  ThreadQueue* sender = nullptr;
};

struct ThreadQueue {
  std::mutex mutex;
  std::condition_variable wake;  // only the owner thread waits on it
  // Lists, not deques: an empty list holds no memory, and every queue outlives its thread.
  std::list<Message> posted;
  std::list<SentMessage*> sent;
  std::vector<Window*> windows;  // the live windows this thread owns
  std::optional<int> quit_code;
  bool ended = false;  // the owner thread has ended: nothing is queued any more
  // The owner thread waits for work (written under `mutex`): a thread that has drawn may paint
  // for it rather than wake it. Busy in a handler or a dialog, the owner paints its own windows.
  std::atomic<bool> waiting{false};
};

// The calling thread's queue, made on first use and never destroyed.
ThreadQueue& current_queue();
// The calling thread's queue if it has one; never makes one.
ThreadQueue* current_queue_if_any();

// The owner thread is ending: its windows are destroyed, waiting senders get 0 and nothing is
// queued to it any more.
void end_thread(ThreadQueue& queue);

// Owner thread: marks the window dead, drops its queued messages and answers 0 to every send
// still waiting for it. False if it was dead already.
bool retire_window(Window& window);

}  // namespace vesk::desktop::detail
