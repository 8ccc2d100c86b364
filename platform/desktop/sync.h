#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace vesk::desktop {

// An event that a successful wait resets: several set() calls before a wait show as one.
class AutoResetEvent {
 public:
  void set();
  // True when the event was set within the timeout (and is now reset).
  bool wait_for(std::chrono::milliseconds timeout);
  void wait();

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool signalled_ = false;
};

// Starts a detached thread running `body`. False when the system cannot start one (the error
// text goes to last_error_text()). The id is a small number unique in the process.
bool start_thread(std::function<void()> body, std::uint32_t* thread_id);

}  // namespace vesk::desktop
