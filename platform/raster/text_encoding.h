#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::raster {

// How the bytes of a string passed to the library are read; the values are the public ones.
enum class TextEncoding : int { windows_1252 = 0, utf8 = 1 };

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The character of a Windows-1252 byte. The five bytes the code page leaves undefined are the
// control characters of the same number.
char32_t windows_1252_char(unsigned char byte);
// The Windows-1252 byte of a character; nullopt when the code page has none for it.
std::optional<unsigned char> windows_1252_byte(char32_t c);

// Reads one character of UTF-8 at `at`, which must be before `end`, and moves `at` past it. A
// malformed sequence (a stray continuation byte, an overlong form, a surrogate, a value past
// U+10FFFF, a sequence cut short) gives U+FFFD and is skipped as a whole: the lead byte and the
// continuation bytes that fit the lead's first bytes, never a byte at or past `end`.
char32_t next_utf8(const unsigned char*& at, const unsigned char* end);

// Calls `each(c)` for every character of `text` as `encoding` reads it.
template <class Each>
void for_each_char(std::string_view text, TextEncoding encoding, Each each) {
  auto at = reinterpret_cast<const unsigned char*>(text.data());
  const auto end = at + text.size();
  if (encoding == TextEncoding::utf8) {
    while (at < end) each(next_utf8(at, end));
  } else {
    for (; at < end; ++at) each(windows_1252_char(*at));
  }
}

// The characters of `text` as UTF-8, what the window system and the printing system take;
// malformed UTF-8 becomes U+FFFD.
std::string to_utf8(std::string_view text, TextEncoding encoding);
// The other way: UTF-8 text from outside (malformed sequences as U+FFFD) in `encoding`; in
// Windows-1252 a character the code page lacks becomes '?'.
std::string from_utf8(std::string_view utf8, TextEncoding encoding);

}  // namespace vesk::raster
