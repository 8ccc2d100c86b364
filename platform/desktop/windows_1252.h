#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vesk::desktop {

// The Windows-1252 byte of a Unicode character; nullopt when the code page has none for it.
std::optional<unsigned char> to_windows_1252(char32_t c);
// The Unicode character of a Windows-1252 byte; the five undefined bytes are the control
// characters of the same number.
char32_t from_windows_1252(unsigned char byte);
// Windows-1252 text as UTF-8, what GTK, the window manager and cairo take. The five bytes the code
// page leaves undefined become the control characters of the same number, as Windows maps them.
std::string windows_1252_to_utf8(std::string_view text);

}  // namespace vesk::desktop
