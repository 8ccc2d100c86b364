#pragma once

#include <cstdint>
#include <memory>

#include "graphics/window/window_list.h"
#include "graphics/window/window_record.h"
#include "graphics/window/window_size.h"

namespace vesk {

// The library's attach routine: the window class is registered once per process, on the first
// call, whatever the outcome.
bool library_entry(void* instance);
bool register_graph_class();
// The thread that owns one window: creates it, makes its pages, runs its message loop until the
// teardown, then lets go of the record. `ready` is the record's ready_event, held by the thread
// too. The window is the thread's current window from the start.
std::uint32_t window_thread(RecordRef record, std::shared_ptr<threads::AutoResetEvent> ready);

// The system menu's command ids: save, and print 2, 4.5 and 7 inches wide.
inline constexpr unsigned kSaveCommand = 4;
inline constexpr unsigned kPrint2Command = 1;
inline constexpr unsigned kPrint45Command = 2;
inline constexpr unsigned kPrint7Command = 3;
// "Copy image", after the entries above: the whole shown page onto the clipboard.
inline constexpr unsigned kCopyImageCommand = 5;

}  // namespace vesk
