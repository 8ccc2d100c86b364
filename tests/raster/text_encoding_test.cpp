// Reading text bytes as characters: UTF-8 with its malformed forms, and Windows-1252.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/raster/text_encoding.h"

namespace vesk::raster {
namespace {

std::u32string decode(std::string_view bytes, TextEncoding encoding = TextEncoding::utf8) {
  std::u32string out;
  for_each_char(bytes, encoding, [&](char32_t c) { out += c; });
  return out;
}

constexpr char32_t R = kReplacementCharacter;

struct Utf8Case {
  const char* what;
  std::string bytes;
  std::u32string chars;
};

// Malformed input gives one U+FFFD for each maximal part of a valid sequence, the rest of the
// bytes read again from the first that does not fit.
const Utf8Case kUtf8Cases[] = {
    {"ASCII", "cosine", U"cosine"},
    {"two, three and four bytes", "\xC3\xA9\xCF\x80\xE2\x82\xAC\xF0\x9D\x90\x80",
     U"\u00E9\u03C0\u20AC\U0001D400"},
    {"the smallest and largest of each length",
     "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
     U"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF"},
    {"a stray continuation byte",
     "a\x80"
     "b",
     {U'a', R, U'b'}},
    {"continuation bytes in a row", "\x80\xBF", {R, R}},
    {"overlong two-byte forms", "\xC0\xAF\xC1\xBF", {R, R, R, R}},
    {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
    {"overlong four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
    {"a surrogate", "\xED\xA0\x80", {R, R, R}},
    {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
    {"leads that are never valid", "\xF5\xFE\xFF", {R, R, R}},
    {"cut short by another character",
     "\xE2\x82"
     "a",
     {R, U'a'}},
    {"cut short by another lead", "\xF0\x9D\xC3\xA9", {R, U'\u00E9'}},
    {"cut short at the end", "x\xF0\x9D\x90", {U'x', R}},
    {"a lone lead at the end", "\xC3", {R}},
};

TEST(Utf8, EachCaseReadsAsUnicodeSays) {
  for (const Utf8Case& c : kUtf8Cases) {
    EXPECT_EQ(decode(c.bytes), c.chars) << c.what;
  }
}

TEST(Utf8, NeverReadsPastTheEnd) {
  // The sequence's remaining bytes lie past the end given (where a NUL ended the string): they
  // must not be read, which the address sanitizer and the result both show.
  for (const char* lead : {"\xC3", "\xE2\x82", "\xF0\x9D\x90"}) {
    const std::size_t n = std::strlen(lead);
    std::vector<unsigned char> exact(lead, lead + n);  // nothing after the bytes
    const unsigned char* at = exact.data();
    EXPECT_EQ(next_utf8(at, exact.data() + n), R);
    EXPECT_EQ(at, exact.data() + n);
  }
  // A C string ends at its NUL: the NUL is never taken as a continuation byte.
  const char text[] = "\xE2\x82";
  EXPECT_EQ(decode(std::string_view(text)), std::u32string({R}));
}

TEST(Windows1252, EveryByteRoundTripsThroughItsCharacter) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    EXPECT_EQ(windows_1252_byte(windows_1252_char(byte)), byte) << b;
  }
  EXPECT_EQ(windows_1252_char(0x80), U'\u20AC');
  EXPECT_EQ(windows_1252_char(0x9F), U'\u0178');
  EXPECT_EQ(windows_1252_char(0x81), U'\u0081');
  EXPECT_EQ(windows_1252_byte(U'\u03C0'), std::nullopt);
  EXPECT_EQ(windows_1252_byte(U'\u0080'), std::nullopt);  // the euro sign holds byte 0x80
}

TEST(ToUtf8, FollowsTheEncoding) {
  EXPECT_EQ(to_utf8("caf\xE9 \x80", TextEncoding::windows_1252), "caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(to_utf8("caf\xC3\xA9", TextEncoding::utf8), "caf\xC3\xA9");
  EXPECT_EQ(to_utf8("a\xFF"
                    "b",
                    TextEncoding::utf8),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(to_utf8("\xF0\x9D\x90\x80", TextEncoding::utf8), "\xF0\x9D\x90\x80");
}

}  // namespace
}  // namespace vesk::raster
