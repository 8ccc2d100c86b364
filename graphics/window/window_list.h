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

// The record of a window (its user-data slot), or with null the current window's. With no
// current window, reports kNoCurrentWindowMessage and ends the process with a failure status.
WindowRecord* lookup_window(desktop::Window* window);
// Takes the window's page mutex and returns its drawing page.
raster::Page& lock_drawing_page(desktop::Window* window);
void unlock_pages(desktop::Window* window);
// Takes a record's page mutex, waiting in steps of 5000 ms until it is free: a drawing is
// never dropped and never made without the lock.
void lock_page_mutex(WindowRecord& record);
// Shows a message box captioned "Error"; null shows the text of the last failure.
void error_box(const char* text);
// The same box shown for a window's own thread, which waits for it: closing the window closes it.
void error_box_for(desktop::Window* owner, const char* text);

}  // namespace vesk
