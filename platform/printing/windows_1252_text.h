#pragma once

#include <string>

namespace vesk::printing {

// Windows-1252 bytes as UTF-8; the five bytes the code page leaves undefined become U+FFFD.
std::string windows_1252_to_utf8(const std::string& text);

}  // namespace vesk::printing
