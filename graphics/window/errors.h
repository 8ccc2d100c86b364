#pragma once

#include <string>

namespace vesk {

// Why the calling thread's last failing public call failed, as get_error_text gives it: the
// call's name, then the reason ("save_image: out.bmp: Permission denied"). Kept per thread so
// that threads drawing into one window never read each other's reasons.
void set_error_text(std::string text);
// The same, formatted as printf does.
[[gnu::format(printf, 1, 2)]] void set_error_text_f(const char* format, ...);

}  // namespace vesk
