#include "platform/desktop/window.h"

#include <stdexcept>
#include <utility>

#include "platform/desktop/backend.h"
#include "platform/desktop/keep_reachable.h"
#include "platform/desktop/window_state.h"

namespace vesk::desktop {

Window* WindowAccess::make(const WindowParams& params, detail::ThreadQueue& owner,
                           WindowProcedure procedure) {
  // The update region keeps each side in 16 bits.
  if (params.width > kMaxClientSide || params.height > kMaxClientSide)
    throw std::length_error("a window side is over 65535 pixels");
  // The screen first: when it cannot be had, nothing else was made.
  raster::Bitmap screen(params.width, params.height);
  auto* window = new Window;
  detail::keep_reachable(window);
  window->params_ = params;
  window->screen_ = std::move(screen);
  window->state_ = new State;
  detail::keep_reachable(window->state_);
  window->state_->owner = &owner;
  window->state_->procedure = procedure;
  return window;
}

std::unique_lock<std::mutex> Window::try_lock_screen() const {
  std::unique_lock lock(state_->screen_mutex, std::try_to_lock);
  if (lock.owns_lock() && !alive()) lock.unlock();
  return lock;
}

bool Window::owned_by_calling_thread() const {
  return state_->owner == detail::current_queue_if_any();
}

bool Window::alive() const {
  return state_->alive.load(std::memory_order_acquire);
}

void Window::append_menu_item(unsigned id, std::string text) {
  std::lock_guard lock(state_->mutex);
  state_->menu.push_back({id, std::move(text)});
}

void Window::append_menu_separator() {
  std::lock_guard lock(state_->mutex);
  state_->menu.push_back({});
}

std::vector<MenuEntry> Window::menu() const {
  std::lock_guard lock(state_->mutex);
  return state_->menu;
}

void Window::invalidate(const std::optional<Rect>& client_rect_to_add) {
  const Rect client = client_rect(params_);
  if (add_update(client_rect_to_add ? client_rect_to_add->intersected(client) : client))
    wake_for_paint();
}

bool Window::add_update(const Rect& client_rect) {
  if (!alive()) return false;
  if (!update_region_.add(client_rect)) return false;
  // A window that died meanwhile: its retirement either took the region after this addition
  // or comes before this look, which then sees it dead (both sides are sequentially consistent).
  if (!state_->alive.load(std::memory_order_seq_cst)) {
    update_region_.take();
    return false;
  }
  return true;
}

void Window::wake_for_paint() {
  // Only the change from nothing to paint needs the owner's attention; later additions are
  // picked up by the same paint. Notifying under the queue's mutex cannot miss an owner that
  // has just found nothing to do: it holds that mutex until it waits.
  detail::ThreadQueue& owner = *state_->owner;
  std::lock_guard lock(owner.mutex);
  owner.wake.notify_one();
}

namespace {

using Clock = std::chrono::steady_clock;

// Starts a paint: hands out the update region and the screen, and moves the frame grid on.
// Called with the window's mutex, when no paint is in progress; lets the mutex go, then takes
// the screen's lock (a display thread's read of the screen ends without waiting for anything,
// so nothing waits long under it; lock order: docs/threads.md).
PaintContext take_paint(std::unique_lock<std::mutex>& lock, WindowAccess::State& st,
                        raster::Bitmap& screen, UpdateRegion& region, Clock::time_point now) {
  PaintContext paint{&screen, region.take()};
  st.paint_wanted = false;
  // A paint asked for early (by a waiter) leaves the grid where it was.
  if (now >= st.next_frame) {
    st.next_frame = now - st.next_frame < kFrameInterval ? st.next_frame + kFrameInterval
                                                         : now + kFrameInterval;
  }
  if (st.alive.load(std::memory_order_relaxed)) st.painting = true;
  lock.unlock();
  st.screen_mutex.lock();
  return paint;
}

}  // namespace

PaintContext Window::begin_paint() {
  State& st = *state_;
  std::unique_lock lock(st.mutex);
  // Another thread's paint owns the screen until its end_paint, which waits for nobody.
  st.painted.wait(lock, [&] { return !st.painting; });
  return take_paint(lock, st, screen_, update_region_, Clock::now());
}

std::optional<PaintContext> Window::begin_paint_if_due() {
  State& st = *state_;
  // Only a paint the owner would have to be woken for; a stale look costs nothing but who paints.
  if (!st.owner->waiting.load(std::memory_order_relaxed)) return std::nullopt;
  std::unique_lock lock(st.mutex);
  if (st.painting || !st.alive.load(std::memory_order_relaxed)) return std::nullopt;
  const Clock::time_point now = Clock::now();
  if (!st.paint_wanted && now < st.next_frame) return std::nullopt;
  return take_paint(lock, st, screen_, update_region_, now);
}

void Window::end_paint(const PaintContext& paint) {
  State& st = *state_;
  // The screen is whole again: a display thread may read it while the present goes out.
  st.screen_mutex.unlock();
  // The paint ends even when the backend throws (out of memory, say): otherwise every
  // later paint, and the window's destruction, would wait for it for good.
  const auto end = [&] {
    {
      std::lock_guard lock(st.mutex);
      st.painting = false;
    }
    st.paints.fetch_add(1, std::memory_order_relaxed);
    st.painted.notify_all();
  };
  try {
    if (alive() && !paint.rect.empty()) backend().present(*this, paint.rect);
  } catch (...) {
    end();
    throw;
  }
  end();
}

std::uint64_t Window::paint_count() const {
  return state_->paints.load(std::memory_order_relaxed);
}

bool Window::wait_until_painted(std::chrono::milliseconds timeout) const {
  State& st = *state_;
  std::unique_lock lock(st.mutex);
  // Whoever waits for the screen wants it now, not at the next frame: the owner paints at once.
  if (!update_region_.empty() && !st.paint_wanted) {
    st.paint_wanted = true;
    lock.unlock();
    // The owner looks at the flag under its queue's mutex, so this cannot fall between its
    // look and its wait. (Lock order: docs/threads.md.)
    {
      std::lock_guard queue_lock(st.owner->mutex);
      st.owner->wake.notify_one();
    }
    lock.lock();
  }
  // A dead window will never paint; waiting for it would only run into the time-out.
  return st.painted.wait_for(lock, timeout, [&] {
    return !st.alive.load(std::memory_order_relaxed) || (update_region_.empty() && !st.painting);
  });
}

}  // namespace vesk::desktop
