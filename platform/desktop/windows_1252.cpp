#include "platform/desktop/windows_1252.h"

#include "platform/raster/text_encoding.h"

namespace vesk::desktop {

// The code page's table and the UTF-8 writer live with the text encodings of the raster layer;
// these are the window system's views of them.

char32_t from_windows_1252(unsigned char byte) {
  return raster::windows_1252_char(byte);
}

std::string windows_1252_to_utf8(std::string_view text) {
  return raster::to_utf8(text, raster::TextEncoding::windows_1252);
}

std::optional<unsigned char> to_windows_1252(char32_t c) {
  // A typed character the code page leaves undefined has no byte: the five undefined bytes stand
  // for those control characters only when text is read, never when a key is translated.
  if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) return std::nullopt;
  return raster::windows_1252_byte(c);
}

}  // namespace vesk::desktop
