#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include "platform/desktop/messages.h"
#include "platform/desktop/queue.h"
#include "platform/desktop/window.h"
#include "platform/desktop/window_state.h"
#include "support/eventually.h"

namespace vesk::desktop {

inline bool operator==(const Message& a, const Message& b) {
  return a.window == b.window && a.message == b.message && a.wparam == b.wparam &&
         a.lparam == b.lparam;
}

inline void PrintTo(const Message& m, std::ostream* os) {
  *os << "{window " << m.window << ", message 0x" << std::hex << m.message << std::dec
      << ", wparam " << m.wparam << ", lparam " << m.lparam << '}';
}

}  // namespace vesk::desktop

namespace vesk::desktop::testing {

// Long enough never to fire on a working system; only there so a fault fails instead of hanging.
inline constexpr std::chrono::seconds kPatience{20};

// Waits until the thread that owns `w` waits for work, and then for the window's next frame to
// come: a drawing now is painted by the thread that draws. False when the owner stays busy.
inline bool owner_idle_for_a_frame(const Window& w) {
  if (!test::eventually([&] { return WindowAccess::state(w).owner->waiting.load(); }, kPatience,
                        std::chrono::milliseconds(0)))
    return false;
  std::this_thread::sleep_for(kFrameInterval + std::chrono::milliseconds(4));
  return true;
}

// Message numbers of the tests' own, above those of the window system.
inline constexpr unsigned kTestMessage = 0x0400;

inline WindowParams test_params(int width = 640, int height = 480) {
  return {.title = "test", .titled = true, .left = 0, .top = 0, .width = width, .height = height};
}

// A one-shot gate: threads wait until it is opened.
class Gate {
 public:
  void open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    cv_.notify_all();
  }
  bool wait() {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, kPatience, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = false;
};

// What a test adds to the procedure: a result ends the message there, nullopt passes it on.
using Handler = std::function<std::optional<Result>(Window*, unsigned, WParam, LParam)>;

// A window on a thread of its own, run as the library runs its windows: the thread creates the
// window, puts itself in the user-data slot, shows it, then loops on get_message and
// dispatch_message until a quit message. The procedure records every message, lets the test's
// handler answer, and otherwise tears down on WM_DESTROY (destroy + quit) or falls back to the
// default procedure.
class WindowThread {
 public:
  explicit WindowThread(WindowParams params = test_params(), Handler handler = {})
      : params_(std::move(params)), handler_(std::move(handler)) {
    auto started = ready_.get_future();
    thread_ = std::thread([this] { run(); });
    started.wait();
    EXPECT_NE(window_, nullptr);
    // Start every test from a painted window, so only its own invalidations cause paints.
    if (window_) EXPECT_TRUE(window_->wait_until_painted(kPatience));
  }

  ~WindowThread() {
    release();
    if (window_) send_message(window_, WM_DESTROY, 0, 0);
    if (thread_.joinable()) thread_.join();
  }

  WindowThread(const WindowThread&) = delete;
  WindowThread& operator=(const WindowThread&) = delete;

  Window* window() const { return window_; }
  std::thread::id thread_id() const { return thread_.get_id(); }

  // Every message the procedure was called with so far, in order.
  std::vector<Message> seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  // The message numbers seen, skipping those listed.
  std::vector<unsigned> seen_numbers(const std::vector<unsigned>& skip = {}) const {
    std::vector<unsigned> numbers;
    for (const Message& m : seen())
      if (std::find(skip.begin(), skip.end(), m.message) == skip.end())
        numbers.push_back(m.message);
    return numbers;
  }
  std::size_t count(unsigned message) const {
    std::size_t n = 0;
    for (const Message& m : seen()) n += m.message == message;
    return n;
  }
  // Waits until the procedure has been called with `message` at least `times` times.
  bool wait_for(unsigned message, std::size_t times = 1) const {
    std::unique_lock lock(mutex_);
    return seen_changed_.wait_for(lock, kPatience, [&] {
      std::size_t n = 0;
      for (const Message& m : seen_) n += m.message == message;
      return n >= times;
    });
  }
  // Posts a message of the test's own and waits until the procedure got it: everything posted
  // before it has been handled by then.
  bool sync() {
    const std::size_t before = count(kSync);
    post_message(window_, kSync, 0, 0);
    return wait_for(kSync, before + 1);
  }

  // Keeps the window thread busy inside a handler until release(), so that whatever the test
  // does meanwhile queues up. Returns once the thread is held.
  bool hold() {
    Gate& gate = hold_gates_.emplace_back();
    const std::size_t before = count(kHold);
    post_message(window_, kHold, reinterpret_cast<WParam>(&gate), 0);
    return wait_for(kHold, before + 1);
  }
  void release() {
    if (!hold_gates_.empty()) hold_gates_.back().open();
  }

  // Waits for the thread to end; the code of the quit message that ended its loop.
  std::optional<int> join() {
    if (thread_.joinable()) thread_.join();
    return quit_code_;
  }

  static constexpr unsigned kSync = kTestMessage + 0x100;
  static constexpr unsigned kHold = kTestMessage + 0x101;

 private:
  void run() {
    window_ = create_window(params_, &procedure);
    if (window_) {
      window_->set_user_data(this);
      show_window(window_);
    }
    ready_.set_value();
    if (!window_) return;
    Message message;
    while (get_message(message)) dispatch_message(message);
    quit_code_ = static_cast<int>(message.wparam);
  }

  static Result procedure(Window* window, unsigned message, WParam wparam, LParam lparam) {
    auto* self = static_cast<WindowThread*>(window->user_data());
    {
      std::lock_guard lock(self->mutex_);
      self->seen_.push_back({window, message, wparam, lparam});
    }
    self->seen_changed_.notify_all();
    if (message == kHold) {
      EXPECT_TRUE(reinterpret_cast<Gate*>(wparam)->wait());
      return 0;
    }
    if (message == kSync) return 0;
    if (self->handler_) {
      if (auto result = self->handler_(window, message, wparam, lparam)) return *result;
    }
    if (message == WM_DESTROY) {
      destroy_window(window);
      post_quit_message(0);
      return 0;
    }
    return default_window_procedure(window, message, wparam, lparam);
  }

  WindowParams params_;
  Handler handler_;
  Window* window_ = nullptr;
  std::optional<int> quit_code_;
  std::promise<void> ready_;
  std::deque<Gate> hold_gates_;  // test thread only; a held handler keeps a pointer to its gate
  mutable std::mutex mutex_;
  mutable std::condition_variable seen_changed_;
  std::vector<Message> seen_;
  std::thread thread_;
};

// A window owned by the test's own thread, destroyed at the end of the scope.
class ScopedWindow {
 public:
  explicit ScopedWindow(const WindowParams& params, WindowProcedure procedure = nullptr)
      : window_(create_window(params, procedure)) {}
  ~ScopedWindow() { destroy_window(window_); }
  ScopedWindow(const ScopedWindow&) = delete;
  ScopedWindow& operator=(const ScopedWindow&) = delete;

  Window* get() const { return window_; }
  Window* operator->() const { return window_; }

 private:
  Window* window_;
};

}  // namespace vesk::desktop::testing
