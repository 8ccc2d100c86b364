#pragma once

#include <optional>

namespace vesk::desktop::gtk {

// The Windows-1252 byte of a Unicode character; nullopt when the code page has none for it.
std::optional<unsigned char> to_windows_1252(char32_t c);

}  // namespace vesk::desktop::gtk
