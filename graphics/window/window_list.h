#pragma once

#include <cstdint>
#include <vector>

#include "graphics/window/window_record.h"

namespace vesk {

// The window list: index = window id; a closed window leaves a null slot. It and the two
// counters belong to the program's thread and are not locked. The list's storage is never
// destroyed, so that exit() from a window thread is safe while the program thread runs.
extern std::vector<desktop::Window*>& window_handles;
extern std::int32_t windows_opened;
extern std::int32_t current_window;

inline constexpr std::int32_t kNoCurrentWindow = -3;
inline constexpr const char* kNoCurrentWindowMessage =
    "Drawing operation was attempted when there was no current window.";

// Reports kNoCurrentWindowMessage and ends the process with a failure status.
[[noreturn]] void exit_for_no_current_window();

// The current window's record, or null when there is no current window.
inline WindowRecord* current_record() {
  if (current_window < 0 || current_window >= windows_opened) return nullptr;
  desktop::Window* window = window_handles[static_cast<std::size_t>(current_window)];
  return window != nullptr ? static_cast<WindowRecord*>(window->user_data()) : nullptr;
}

// The record of a window (its user-data slot), or with null the current window's. With no
// current window, exit_for_no_current_window. Inline: every drawing call starts here.
inline WindowRecord* lookup_window(desktop::Window* window) {
  if (window == nullptr) {
    WindowRecord* record = current_record();
    if (record == nullptr) exit_for_no_current_window();
    return record;
  }
  return static_cast<WindowRecord*>(window->user_data());
}

// Waits for a record's page mutex in steps of 5000 ms until it is free.
void wait_for_page_mutex(WindowRecord& record);

// Takes a record's page mutex, waiting in steps of 5000 ms until it is free: a drawing is
// never dropped and never made without the lock.
inline void lock_page_mutex(WindowRecord& record) {
  if (!record.page_mutex->try_lock()) wait_for_page_mutex(record);
}
// Shows a message box captioned "Error" and waits until the user has closed it; null shows the
// text of the last failure. A window's thread handles its messages meanwhile (the one modal
// loop), so its windows repaint, and closing them closes the box.
void error_box(const char* text);

}  // namespace vesk
