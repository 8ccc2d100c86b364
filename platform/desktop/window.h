#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/update_region.h"
#include "platform/raster/bitmap.h"
#include "platform/raster/geometry.h"

namespace vesk::desktop {

using raster::Point;
using raster::Rect;

class Window;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using Result = std::intptr_t;
using WindowProcedure = Result (*)(Window* window, unsigned message, WParam wparam, LParam lparam);

struct WindowParams {
  std::string title;   // UTF-8
  bool titled = true;  // false: no caption, a thin frame that drags the window
  int left = 0;        // outer top-left corner on the screen
  int top = 0;
  int width = 0;  // client area
  int height = 0;
};

// One entry of a window's system menu; id 0 with empty text is a separator.
struct MenuEntry {
  unsigned id = 0;
  std::string text;
  bool separator() const { return id == 0 && text.empty(); }
  friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

// What begin_paint hands out: the window's screen bitmap and the client rectangle to repaint.
struct PaintContext {
  raster::Bitmap* screen = nullptr;
  Rect rect;
};

// A window, created on and owned by one thread, whose queue receives its messages. Window
// objects are never freed: destroy_window releases their resources and marks them dead, so a
// handle that another thread still holds stays safe to pass to post_message or invalidate.
class Window {
 public:
  const WindowParams& params() const { return params_; }
  bool alive() const;
  // Whether the calling thread owns the window: its messages wait while this thread is busy,
  // so it must never wait for input of the window.
  bool owned_by_calling_thread() const;

  // The user-data slot: one pointer, read without any search (every drawing call reads it).
  // Release and acquire: whatever the pointer leads to was written before it was stored.
  void set_user_data(void* data) { user_data_.store(data, std::memory_order_release); }
  void* user_data() const { return user_data_.load(std::memory_order_acquire); }

  // System menu entries, appended after the window system's own (Minimize, Close).
  void append_menu_item(unsigned id, std::string text);
  void append_menu_separator();
  std::vector<MenuEntry> menu() const;

  // Any thread. Adds a client rectangle (nullopt: the whole client area) to the update region,
  // cut to the client area; the owner thread gets one paint for the union of everything added
  // before it paints.
  void invalidate(const std::optional<Rect>& client_rect);
  Rect update_region() const { return update_region_.get(); }
  // The two halves of invalidate, for a thread that may paint itself (one that has just drawn):
  // add_update adds a rectangle already cut to the client area and is true when the region was
  // empty before; then either begin_paint_if_due gives this thread the paint, or wake_for_paint
  // tells the owner. Later additions before the paint need neither: the same paint takes them.
  // Nothing is added to a dead window.
  bool add_update(const Rect& client_rect);
  void wake_for_paint();
  // Whether the update region holds a client rectangle already (any values; see
  // UpdateRegion::covers): asking for it changes nothing. One load; inline, since every drawing
  // call asks.
  bool update_covers(std::int64_t left, std::int64_t top, std::int64_t right,
                     std::int64_t bottom) const {
    return update_region_.covers(left, top, right, bottom);
  }

  // Painting, on the owner thread (its WM_PAINT) or on a thread that has just drawn. One paint
  // at a time: the thread between begin_paint and end_paint owns the screen bitmap. begin_paint
  // waits for a paint in progress on another thread to end, then takes the update region
  // (leaving it empty) and waits for a read of the screen in progress (try_lock_screen);
  // end_paint shows the painted rectangle of the screen bitmap. A thread that paints must not
  // wait for the owner thread between the two, and must call both itself.
  PaintContext begin_paint();
  void end_paint(const PaintContext& paint);
  // Any thread: begin_paint when the owner thread waits for work, the window's next frame has
  // come (or someone waits for the paint) and no paint is in progress; otherwise nullopt, and
  // nothing changes. A thread that draws after a pause shows its drawing at once instead of
  // waking the owner to do it.
  std::optional<PaintContext> begin_paint_if_due();

  // The client-size bitmap of what the window shows. Written only between begin_paint and
  // end_paint.
  raster::Bitmap& screen() { return screen_; }
  const raster::Bitmap& screen() const { return screen_; }
  // Any thread that shows the screen from outside the paints (a backend's display thread): a
  // lock that keeps paints from writing the screen while it is held, or, when a paint is writing
  // it or the window is gone, an unowned lock at once. That paint's present comes after it.
  // Hold it only to copy pixels: a paint about to begin waits for it.
  std::unique_lock<std::mutex> try_lock_screen() const;

  // Any thread but the owner: waits until the update region is empty and no paint is in
  // progress, asking the owner to paint at once instead of at its next frame. For tests and for
  // callers that must know the screen is current. False on time-out.
  bool wait_until_painted(std::chrono::milliseconds timeout) const;
  // Any thread: how many paints have ended so far (for measuring the update rate).
  std::uint64_t paint_count() const;

  // The backend's own state for this window, opaque to everything else: set when the backend
  // makes the window, cleared when it destroys it.
  void* backend_data() const { return backend_data_; }
  void set_backend_data(void* data) { backend_data_ = data; }

 private:
  friend class WindowAccess;
  Window() = default;

  struct State;
  State* state_ = nullptr;  // the queue, procedure, locks and flags (window.cpp)
  UpdateRegion update_region_;
  WindowParams params_;
  raster::Bitmap screen_;
  void* backend_data_ = nullptr;
  std::atomic<void*> user_data_{nullptr};
};

// Creates a window owned by the calling thread. Null on failure, with last_error_text() set.
Window* create_window(const WindowParams& params, WindowProcedure procedure);
void show_window(Window* window);
// Paints the window at once if its update region is not empty.
void update_window(Window* window);
// Owner thread: hides the window and releases its resources; messages for it are dropped.
// A paint in progress on another thread ends first.
void destroy_window(Window* window);

// The text of the calling thread's last failure of a desktop call (strerror or the toolkit's).
const std::string& last_error_text();
void set_last_error_text(std::string text);

}  // namespace vesk::desktop
