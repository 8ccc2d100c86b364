#include "platform/raster/text_encoding.h"

#include <array>

namespace vesk::raster {
namespace {

// The characters of bytes 0x80 to 0x9F; 0 where the code page defines none.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

char32_t windows_1252_char(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0 && kHighControls[byte - 0x80] != 0) {
    return kHighControls[byte - 0x80];
  }
  return byte;
}

std::optional<unsigned char> windows_1252_byte(char32_t c) {
  // Bytes below 0x80 and from 0xA0 up are the same as the first 256 code points.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == c) return static_cast<unsigned char>(0x80 + i);
  }
  // The undefined bytes stand for the control characters of their number.
  if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) {
    return static_cast<unsigned char>(c);
  }
  return std::nullopt;
}

char32_t next_utf8(const unsigned char*& at, const unsigned char* end) {
  const unsigned char lead = *at++;
  if (lead < 0x80) return lead;
  int more = 0;
  char32_t c = 0;
  // The second byte's range excludes overlong forms, surrogates and values past U+10FFFF, so a
  // sequence is malformed as soon as one byte is out of its range (Unicode's "maximal subpart").
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
    c = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    c = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    c = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kReplacementCharacter;  // a continuation byte, or a lead that is never valid
  }
  for (int i = 0; i < more; ++i) {
    if (at == end || *at < low || *at > high) return kReplacementCharacter;
    c = (c << 6) | (*at++ & 0x3Fu);
    low = 0x80;
    high = 0xBF;
  }
  return c;
}

std::string to_utf8(std::string_view text, TextEncoding encoding) {
  std::string out;
  out.reserve(text.size());
  for_each_char(text, encoding, [&](char32_t c) { append_utf8(out, c); });
  return out;
}

std::string from_utf8(std::string_view utf8, TextEncoding encoding) {
  if (encoding == TextEncoding::utf8) return to_utf8(utf8, TextEncoding::utf8);
  std::string out;
  out.reserve(utf8.size());
  for_each_char(utf8, TextEncoding::utf8, [&](char32_t c) {
    const auto byte = windows_1252_byte(c);
    out.push_back(byte ? static_cast<char>(*byte) : '?');
  });
  return out;
}

}  // namespace vesk::raster
