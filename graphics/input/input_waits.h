#pragma once

#include "graphics/window/window_record.h"

namespace vesk {

// Whether a call may wait for input of the record's window at all. Not on the window's own
// thread (a click handler), which is the thread that would queue it, nor where no input can
// ever come (a window kept in memory because there is no display).
enum class InputWait { allowed, own_thread, never_comes };
InputWait input_wait(const WindowRecord& record);

}  // namespace vesk
