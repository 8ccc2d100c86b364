#pragma once

#include <cstdint>

#include "graphics/window/window_record.h"

namespace vesk {

// The library's attach routine: the window class is registered once per process, on the first
// call, whatever the outcome.
bool library_entry(void* instance);
bool register_graph_class();
// The thread that owns one window: creates it, makes its pages, runs its message loop until the
// teardown, then frees the record.
std::uint32_t window_thread(WindowRecord* record);

// The system menu's command ids: save, and print 2, 4.5 and 7 inches wide.
inline constexpr unsigned kSaveCommand = 4;
inline constexpr unsigned kPrint2Command = 1;
inline constexpr unsigned kPrint45Command = 2;
inline constexpr unsigned kPrint7Command = 3;

}  // namespace vesk
