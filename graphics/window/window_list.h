#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "graphics/window/window_record.h"

namespace vesk {

inline constexpr std::int32_t kNoCurrentWindow = -3;
inline constexpr const char* kNoCurrentWindowMessage =
    "Drawing operation was attempted when there was no current window.";

using RecordRef = std::shared_ptr<WindowRecord>;

// The window list: index = window id, a closed window leaves an empty slot, ids are never reused.
// It and the process's current window (the one most recently opened or selected by any thread)
// are guarded by one short lock of their own; nothing else is done under it.
//
// Each thread has a current window of its own: the one it last opened or selected, with a strong
// reference, so the record stays while the thread may draw into it. A thread that has opened or
// selected none follows the process's current window. A window's own thread starts with that
// window. The list's storage is never destroyed, so exit() from any thread is safe while others
// run.

// Puts an opened window into the list under the next id, makes it the process's current window
// and the calling thread's, and returns the id.
std::int32_t add_window(RecordRef record);
// Makes the window the calling thread's current window, by the thread's own choice (it no longer
// follows the process's). The window list is not touched.
void choose_window(RecordRef record);
// Makes window `id` the process's and the calling thread's current window; false when no open
// window has that id.
bool select_window_id(std::int32_t id);
// Takes window `id` out of the list (null when no open window has that id): it is then nobody's
// current window to choose, and no longer the calling thread's or the process's.
RecordRef take_window(std::int32_t id);
// How many ids have been handed out.
std::int32_t window_count();
// The record of window `id`, or null when none is open under that id.
RecordRef window_record(std::int32_t id);
// The window system's window of window `id`, or null when none is open under that id.
desktop::Window* window_handle(std::int32_t id);
// A window's record from its handle, held for the caller; null when the window has gone (its
// thread has let go of the record). Any thread.
RecordRef hold_record(desktop::Window* window);
// The window thread lets go of its record: from here on hold_record finds none.
void detach_record(desktop::Window* window);

namespace detail {

// The calling thread's current window as the drawing calls read it: a plain pointer beside the
// strong reference kept in window_list.cpp, so that the one-thread drawing path reads one
// thread-local word and pays no atomic reference count. Trivial, so that it needs no guard;
// initial-exec, so that a call reaches it without a lookup through the dynamic linker.
struct ThisThreadWindow {
  WindowRecord* record = nullptr;
  bool chosen = false;     // opened or selected one: the thread no longer follows the process
  std::uint64_t seen = 0;  // following: the process's choice that `record` was read at
};
[[gnu::tls_model(
    "initial-exec")]] extern constinit thread_local ThisThreadWindow this_thread_window;
// Counts every change of the process's current window (from 1): a following thread rereads it
// under the list's lock only when this moved.
extern std::atomic<std::uint64_t> process_choice;
// A following thread's slow way: reads the process's current window under the list's lock and
// holds it for the thread. What it returns was current at that moment: a call that finds it
// closed a moment later draws nowhere, as any call whose window closes meanwhile.
WindowRecord* follow_process_window();

}  // namespace detail

// Reports kNoCurrentWindowMessage and ends the process with a failure status.
[[noreturn]] void exit_for_no_current_window();

// The calling thread's current window's record, or null when it has none (none was opened or
// selected, or it was closed). Inline: every drawing call starts here.
inline WindowRecord* current_record() {
  detail::ThisThreadWindow& mine = detail::this_thread_window;
  WindowRecord* record = mine.record;
  if (mine.chosen)
    return record != nullptr && !record->closed.load(std::memory_order_relaxed) ? record : nullptr;
  // A closed record is looked up again: the process's window was taken out of the list (which
  // moves process_choice) before it was closed, but perhaps after this thread last looked.
  if (mine.seen == detail::process_choice.load(std::memory_order_acquire) && record != nullptr &&
      !record->closed.load(std::memory_order_relaxed))
    return record;
  return detail::follow_process_window();
}

// The calling thread's current window's id, or kNoCurrentWindow.
inline std::int32_t current_window_id() {
  const WindowRecord* record = current_record();
  return record != nullptr ? record->id.load(std::memory_order_relaxed) : kNoCurrentWindow;
}

// The record of a window (its user-data slot), or with null the calling thread's current
// window's. With no current window, exit_for_no_current_window. A window's record is read
// through its handle only on the window's own thread, which holds the record.
inline WindowRecord* lookup_window(desktop::Window* window) {
  if (window == nullptr) {
    WindowRecord* record = current_record();
    if (record == nullptr) exit_for_no_current_window();
    return record;
  }
  return static_cast<WindowRecord*>(window->user_data());
}

// Shows a message box captioned "Error" and waits until the user has closed it; null shows the
// text of the last failure. A window's thread handles its messages meanwhile (the one modal
// loop), so its windows repaint, and closing them closes the box.
void error_box(const char* text);

}  // namespace vesk
