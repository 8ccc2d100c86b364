#pragma once

#include <cstdint>
#include <memory>

#include "graphics/window/window_list.h"
#include "graphics/window/window_record.h"

namespace vesk {

// The library's attach routine: the window class is registered once per process, on the first
// call, whatever the outcome.
bool library_entry(void* instance);
bool register_graph_class();
// The largest client side in pixels, and what the five bitmaps of one window (four pages and
// the screen) may take at most; half of the machine's memory is a further limit.
inline constexpr std::int64_t kMaxWindowSide = 32767;
inline constexpr std::int64_t kWindowMemoryBudget = std::int64_t{4} << 30;
// Whether a window of this client size may be made: each side from 1 to kMaxWindowSide, and
// its bitmaps within the budget.
bool window_size_fits(std::int64_t width, std::int64_t height);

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
