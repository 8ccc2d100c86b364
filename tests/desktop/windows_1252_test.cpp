/*
 * Checks the conversion between Windows-1252 bytes and Unicode in both directions. Decoding
 * accepts all 256 bytes, while encoding returns nothing for a character the code page lacks. The
 * two are therefore not exact inverses: five undefined bytes decode to control characters that do
 * not encode back.
 */
#include "platform/desktop/windows_1252.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vesk::desktop {
namespace {

TEST(Windows1252, TextBecomesUtf8ByteForByte) {
  struct Case {
    std::string bytes;
    std::string utf8;
  };
  // The last row passes its length, since a string built from the bare literal would end at the
  // zero byte.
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
    // For 0xE9 the bytes are C3 A9: 0x03 shifted by six is 0xC0, and adding 0x29 gives 0xE9 again.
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

TEST(Windows1252, EncodesWhatTheCodePageHoldsAndNothingElse) {
  struct Case {
    char32_t c;
    std::optional<unsigned char> byte;
  };
  // U+0080 has no byte although byte 0x80 exists, because that byte belongs to the euro sign,
  // U+20AC.
  for (const Case& c :
       {Case{0, 0}, Case{'A', 'A'}, Case{0x7F, 0x7F}, Case{0xA0, 0xA0}, Case{0xE9, 0xE9},
        Case{0xFF, 0xFF}, Case{0x20AC, 0x80}, Case{0x201A, 0x82}, Case{0x2026, 0x85},
        Case{0x0160, 0x8A}, Case{0x2122, 0x99}, Case{0x0178, 0x9F}, Case{0x80, std::nullopt},
        Case{0x81, std::nullopt}, Case{0x9F, std::nullopt}, Case{0x100, std::nullopt},
        Case{0x0430, std::nullopt}, Case{0x1F600, std::nullopt}}) {
    EXPECT_EQ(to_windows_1252(c.c), c.byte) << "U+" << std::hex << static_cast<unsigned>(c.c);
  }
}

TEST(Windows1252, GivesTheOtherTwentySevenCharactersTheBytesFrom0x80To0x9F) {
  // The 27 characters above 0x7F that are no Latin-1 code point each have a byte of their own.
  int found = 0;
  // Starts just past Latin-1 and ends above U+2122, the highest character in the code page. The 32
  // bytes from 0x80 to 0x9F less the five undefined ones leave 27.
  for (char32_t c = 0x100; c < 0x2200; ++c) {
    if (auto b = to_windows_1252(c)) {
      EXPECT_GE(*b, 0x80);
      EXPECT_LE(*b, 0x9F);
      ++found;
    }
  }
  EXPECT_EQ(found, 27);
}

}  // namespace
}  // namespace vesk::desktop
