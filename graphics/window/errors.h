#pragma once

#include <cstdint>
#include <string>

#include "vesk/graphics.h"

namespace vesk {

// The codes get_last_error gives.
inline constexpr std::int32_t kBadArgument = ERROR_BAD_ARGUMENT;
inline constexpr std::int32_t kCallFailed = ERROR_FAILED;

// Every failing public call reports here, so that its code and its text always go together. The
// code goes where the calling thread's get_last_error reads it: the thread's current window, or
// the thread itself while it has none. The text (the call's name, then why: "save_image: out.bmp:
// Permission denied") is the thread's own, so that threads drawing into one window never read
// each other's reasons; get_error_text hands it out.

// The call failed for something other than its arguments (a file, the system, the display, the
// printer, a cancelled dialog): kCallFailed and the text.
void set_error_text(std::string text);
// The same, formatted as printf does.
[[gnu::format(printf, 1, 2)]] void set_error_text_f(const char* format, ...);
// The call refused an argument: kBadArgument and the text. Calls that have a window at hand use
// refuse (graphics/window/arguments.h), which is the same for that window.
[[gnu::format(printf, 1, 2)]] void refuse_argument(const char* format, ...);

}  // namespace vesk
