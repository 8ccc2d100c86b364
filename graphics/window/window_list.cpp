#include "graphics/window/window_list.h"

#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/desktop/modal_loop.h"

namespace vesk {
namespace {

struct WindowList {
  std::mutex mutex;
  std::vector<RecordRef> slots;  // index = id; empty once closed
  RecordRef current;             // the process's current window
};

// Never destroyed: a thread may still look a window up while another runs the exit handlers.
WindowList& window_list = *new WindowList;

// The strong reference behind detail::this_thread_window.record.
thread_local RecordRef this_thread_hold;

void hold_for_this_thread(RecordRef record) {
  detail::this_thread_window.record = record.get();
  this_thread_hold = std::move(record);
}

// Under the list's lock: the process's current window becomes `record`.
void set_process_current(RecordRef record) {
  window_list.current = std::move(record);
  detail::process_choice.fetch_add(1, std::memory_order_release);
}

}  // namespace

namespace detail {

constinit thread_local ThisThreadWindow this_thread_window;
std::atomic<std::uint64_t> process_choice{1};

WindowRecord* follow_process_window() {
  RecordRef current;
  std::uint64_t seen = 0;
  {
    const std::lock_guard lock(window_list.mutex);
    current = window_list.current;
    seen = process_choice.load(std::memory_order_relaxed);
  }
  // The old reference goes outside the lock: it may be the last, and free a record.
  hold_for_this_thread(std::move(current));
  this_thread_window.seen = seen;
  return this_thread_window.record;
}

}  // namespace detail

std::int32_t add_window(RecordRef record) {
  std::int32_t id = 0;
  {
    const std::lock_guard lock(window_list.mutex);
    id = static_cast<std::int32_t>(window_list.slots.size());
    record->id.store(id, std::memory_order_relaxed);
    window_list.slots.push_back(record);
    set_process_current(record);
  }
  choose_window(std::move(record));
  return id;
}

void choose_window(RecordRef record) {
  detail::this_thread_window.chosen = true;
  hold_for_this_thread(std::move(record));
}

bool select_window_id(std::int32_t id) {
  RecordRef record = window_record(id);
  if (record == nullptr) return false;
  {
    const std::lock_guard lock(window_list.mutex);
    // Closed meanwhile: as if it had been closed first.
    if (window_list.slots[static_cast<std::size_t>(id)] != record) return false;
    set_process_current(record);
  }
  choose_window(std::move(record));
  return true;
}

RecordRef take_window(std::int32_t id) {
  RecordRef record;
  RecordRef was_current;
  {
    const std::lock_guard lock(window_list.mutex);
    if (id < 0 || static_cast<std::size_t>(id) >= window_list.slots.size()) return nullptr;
    record = std::exchange(window_list.slots[static_cast<std::size_t>(id)], nullptr);
    if (record == nullptr) return nullptr;
    if (window_list.current == record) {
      was_current = std::move(window_list.current);
      set_process_current(nullptr);
    }
  }
  if (detail::this_thread_window.record == record.get()) {
    detail::this_thread_window.record = nullptr;
    this_thread_hold.reset();
  }
  return record;
}

std::int32_t window_count() {
  const std::lock_guard lock(window_list.mutex);
  return static_cast<std::int32_t>(window_list.slots.size());
}

RecordRef window_record(std::int32_t id) {
  const std::lock_guard lock(window_list.mutex);
  if (id < 0 || static_cast<std::size_t>(id) >= window_list.slots.size()) return nullptr;
  return window_list.slots[static_cast<std::size_t>(id)];
}

desktop::Window* window_handle(std::int32_t id) {
  const RecordRef record = window_record(id);
  return record != nullptr ? record->window_handle : nullptr;
}

RecordRef hold_record(desktop::Window* window) {
  if (window == nullptr) return nullptr;
  const std::lock_guard lock(window_list.mutex);
  // The window thread lets go of the record only after detach_record, under this lock: a record
  // found here is alive.
  auto* record = static_cast<WindowRecord*>(window->user_data());
  return record != nullptr ? record->shared_from_this() : nullptr;
}

void detach_record(desktop::Window* window) {
  const std::lock_guard lock(window_list.mutex);
  window->set_user_data(nullptr);
}

void exit_for_no_current_window() {
  error_box(kNoCurrentWindowMessage);
  // A drawing call that cannot draw is a failure of the program, so the status says so.
  std::exit(EXIT_FAILURE);
}

void error_box(const char* text) {
  // The box also puts the text on stderr, where a console program's user looks.
  desktop::message_box("Error", text != nullptr ? text : desktop::last_error_text());
}

}  // namespace vesk
