#include "platform/desktop/windows_1252.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk::desktop {
namespace {

TEST(Windows1252, TextBecomesUtf8ByteForByte) {
  struct Case {
    std::string bytes;
    std::string utf8;
  };
  const Case cases[] = {
      {"", ""},
      {"Morrow", "Morrow"},
      {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},  // e acute: two bytes
      {"\x80", "\xE2\x82\xAC"},            // euro sign: three bytes
      {"\x9F\xFF", "\xC5\xB8\xC3\xBF"},    // Y diaeresis, y diaeresis
      {"\x81\x8D\x8F\x90\x9D",
       "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // undefined: C1 controls
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(windows_1252_to_utf8(c.bytes), c.utf8) << c.bytes;
}

TEST(Windows1252, EveryDefinedByteComesBackFromItsCharacter) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string utf8 = windows_1252_to_utf8(std::string(1, static_cast<char>(byte)));
    // Decode the one character again.
    char32_t c = static_cast<unsigned char>(utf8[0]);
    if (utf8.size() == 2) c = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[1]) & 0x3F);
    if (utf8.size() == 3)
      c = ((c & 0x0F) << 12) | ((static_cast<unsigned char>(utf8[1]) & 0x3F) << 6) |
          (static_cast<unsigned char>(utf8[2]) & 0x3F);
    const bool undefined =
        byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
    if (undefined) {
      EXPECT_EQ(to_windows_1252(c), std::nullopt) << byte;
    } else {
      EXPECT_EQ(to_windows_1252(c), byte) << byte;
    }
  }
}

}  // namespace
}  // namespace vesk::desktop
