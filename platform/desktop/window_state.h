#pragma once

// Internal to the desktop layer: what a Window keeps besides its parameters and screen.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/desktop/thread_queue.h"
#include "platform/desktop/window.h"

namespace vesk::desktop {

struct Window::State {
  detail::ThreadQueue* owner = nullptr;  // fixed at creation
  WindowProcedure procedure = nullptr;   // fixed at creation
  // Written under both `owner->mutex` and `mutex`, so a reader holding either sees it settled.
  std::atomic<bool> alive{true};
  std::atomic<std::uint64_t> paints{0};

  // Guards the painting flag, the frame grid and the menu; a paint takes the update region under
  // it, so a waiter holding it sees the region and `painting` change together.
  mutable std::mutex mutex;
  // A paint ended (or the window died): for waiters on the screen and on the next paint.
  mutable std::condition_variable painted;
  // A paint is in progress; its thread, the owner's or one that drew, owns the screen.
  bool painting = false;
  // Held by the painting thread while it writes the screen, and by a thread that shows the
  // screen from outside the paints (a backend's display thread) while it reads it.
  mutable std::mutex screen_mutex;
  // The earliest time the next paint may begin. Frames keep to a grid of kFrameInterval while
  // paints keep coming, so a late paint does not delay the ones after it; after a pause the
  // first paint is at once and starts a new grid.
  std::chrono::steady_clock::time_point next_frame{};
  // Someone waits for the screen to be current: the next paint is due at once.
  bool paint_wanted = false;
  std::vector<MenuEntry> menu;
};

// The desktop layer's access to a Window's private parts.
class WindowAccess {
 public:
  using State = Window::State;

  // A new window owned by `owner`, kept reachable for the life of the process. Throws
  // std::bad_alloc or std::length_error when the screen bitmap cannot be made.
  static Window* make(const WindowParams& params, detail::ThreadQueue& owner,
                      WindowProcedure procedure);
  static Window::State& state(const Window& window) { return *window.state_; }
  static UpdateRegion& update_region(Window& window) { return window.update_region_; }
  // What a destroyed window keeps is its small shell: the screen and the title go.
  static void release_screen(Window& window) {
    const std::lock_guard no_reader(window.state_->screen_mutex);
    window.screen_ = raster::Bitmap();
    std::string().swap(window.params_.title);
  }
};

// Paints of one window come at most this often, however often it is invalidated: a program that
// draws without pause gets about 60 updates a second, and its drawing calls do not fight the
// window thread for the pages in between.
inline constexpr std::chrono::milliseconds kFrameInterval{16};

// The client rectangle in client coordinates; empty for sizes of 0 or less.
inline Rect client_rect(const WindowParams& params) {
  return {0, 0, params.width > 0 ? params.width : 0, params.height > 0 ? params.height : 0};
}

}  // namespace vesk::desktop
