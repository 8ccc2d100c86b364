// Lines split into runs of one face, script and direction, in visual order; clusters and the
// clusters drawn as emoji.

#include "platform/text/itemize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/raster/text_encoding.h"

namespace vesk::text {
namespace {

std::u32string chars_of(const char* utf8) {
  std::u32string out;
  raster::for_each_char(utf8, raster::TextEncoding::utf8, [&](char32_t c) { out += c; });
  return out;
}

struct Expected {
  std::uint32_t start, end;
  hb_script_t script;
  int level;
};

struct RunCase {
  const char* utf8;
  std::vector<Expected> runs;  // visual order, left to right
};

const RunCase kRunCases[] = {
    {"plain text", {{0, 10, HB_SCRIPT_LATIN, 0}}},
    {"", {}},
    {"123 ...", {{0, 7, HB_SCRIPT_COMMON, 0}}},
    // A left-to-right line with a right-to-left word: the word's run at the right, its
    // characters shaped right to left; the colon and space keep the Latin script.
    {"X: \u0645\u0631\u062D\u0628\u0627",
     {{0, 3, HB_SCRIPT_LATIN, 0}, {3, 8, HB_SCRIPT_ARABIC, 1}}},
    {"X: \u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD",
     {{0, 3, HB_SCRIPT_LATIN, 0}, {3, 12, HB_SCRIPT_HEBREW, 1}}},
    // A right-to-left line (its first strong character): the Latin word and the number at its
    // left, the space between them and the Hebrew part of the Hebrew run.
    {"\u05E9\u05DC\u05D5\u05DD abc", {{5, 8, HB_SCRIPT_LATIN, 2}, {0, 5, HB_SCRIPT_HEBREW, 1}}},
    {"\u05E9\u05DC\u05D5\u05DD 123", {{5, 8, HB_SCRIPT_HEBREW, 2}, {0, 5, HB_SCRIPT_HEBREW, 1}}},
    // Leading digits and spaces take the script after them; the line is right to left.
    {"12 \u05D0\u05D1", {{2, 5, HB_SCRIPT_HEBREW, 1}, {0, 2, HB_SCRIPT_HEBREW, 2}}},
    // Two right-to-left words inside a left-to-right line, with a Latin word between.
    {"a \u05D0\u05D1 b \u05D2\u05D3 c",
     {{0, 2, HB_SCRIPT_LATIN, 0},
      {2, 4, HB_SCRIPT_HEBREW, 1},
      {4, 5, HB_SCRIPT_HEBREW, 0},
      {5, 7, HB_SCRIPT_LATIN, 0},
      {7, 9, HB_SCRIPT_HEBREW, 1},
      {9, 10, HB_SCRIPT_HEBREW, 0},
      {10, 11, HB_SCRIPT_LATIN, 0}}},
    // A right-to-left mark first makes the line right to left.
    {"\u200Fabc", {{1, 4, HB_SCRIPT_LATIN, 2}, {0, 1, HB_SCRIPT_LATIN, 1}}},
    // Pure right-to-left lines: one run each.
    {"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", {{0, 9, HB_SCRIPT_HEBREW, 1}}},
    {"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645",
     {{0, 13, HB_SCRIPT_ARABIC, 1}}},
    // Greek and Latin apart.
    {"ab\u03B1\u03B2", {{0, 2, HB_SCRIPT_LATIN, 0}, {2, 4, HB_SCRIPT_GREEK, 0}}},
};

TEST(Itemizer, RunsComeInVisualOrderWithTheirScriptAndDirection) {
  Itemizer itemizer;
  for (const RunCase& c : kRunCases) {
    SCOPED_TRACE(c.utf8);
    const std::u32string chars = chars_of(c.utf8);
    const std::vector<std::uint32_t> faces(chars.size(), 0);
    const std::vector<TextRun>& runs = itemizer.itemize(chars, faces);
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].start, c.runs[i].start) << i;
      EXPECT_EQ(runs[i].end, c.runs[i].end) << i;
      EXPECT_EQ(runs[i].script, c.runs[i].script) << i;
      EXPECT_EQ(runs[i].level, c.runs[i].level) << i;
    }
  }
}

TEST(Itemizer, AFaceChangeSplitsARun) {
  Itemizer itemizer;
  const std::u32string chars = chars_of("ab\u05D0\u05D1\u05D2");
  const std::vector<std::uint32_t> faces{0, 1, 1, 2, 2};
  const std::vector<TextRun>& runs = itemizer.itemize(chars, faces);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].start, 0u);
  EXPECT_EQ(runs[1].start, 1u);
  EXPECT_EQ(runs[1].face, 1u);
  // The Hebrew letters: the second face's part right of the first's.
  EXPECT_EQ(runs[2].start, 3u);
  EXPECT_EQ(runs[2].face, 2u);
  EXPECT_EQ(runs[3].start, 2u);
  EXPECT_EQ(runs[3].face, 1u);
}

struct ClusterCase {
  const char* utf8;
  std::vector<std::size_t> ends;  // of each cluster in turn
  std::vector<bool> emoji;        // whether each is drawn as an emoji
};

const ClusterCase kClusterCases[] = {
    {"ab", {1, 2}, {false, false}},
    {"e\u0301x", {2, 3}, {false, false}},                         // a combining accent
    {"\u0644\u064E\u0627", {2, 3}, {false, false}},               // an Arabic vowel mark
    {"\U0001F389a", {1, 2}, {true, false}},                       // party popper
    {"\U0001F44D\U0001F3FD!", {2, 3}, {true, false}},             // thumbs up, skin tone
    {"\U0001F1EB\U0001F1F7\U0001F1EB", {2, 3}, {true, true}},     // a flag, then one left
    {"\U0001F468\u200D\U0001F469\u200D\U0001F467", {5}, {true}},  // a family
    {"1\uFE0F\u20E3", {3}, {true}},                               // a keycap
    {"\u263A\u263A\uFE0F\u26A1\u26A1\uFE0E", {1, 3, 4, 6}, {false, true, true, false}},
    {"a\u200Db", {2, 3}, {false, false}},  // letters not joined
    {"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F", {7}, {true}},
};

TEST(Clusters, MarksSelectorsTonesFlagsAndJoinedEmojiStayWithTheirCharacter) {
  for (const ClusterCase& c : kClusterCases) {
    SCOPED_TRACE(c.utf8);
    const std::u32string chars = chars_of(c.utf8);
    std::vector<std::size_t> ends;
    std::vector<bool> emoji;
    for (std::size_t start = 0; start < chars.size();) {
      const std::size_t end = cluster_end(chars, start);
      ASSERT_GT(end, start);
      ends.push_back(end);
      emoji.push_back(wants_emoji(std::u32string_view(chars).substr(start, end - start)));
      start = end;
    }
    EXPECT_EQ(ends, c.ends);
    EXPECT_EQ(emoji, c.emoji);
  }
}

}  // namespace
}  // namespace vesk::text
