#pragma once

#include <hb.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vesk::text {

// The end of the cluster that starts at chars[start]: a character with the marks, joiners,
// variation selectors, skin tones and tags that go with it, a pair of regional indicators (a
// flag), or emoji joined by zero-width joiners. A cluster is drawn in one face.
std::size_t cluster_end(std::span<const char32_t> chars, std::size_t start);

// True when a cluster is drawn as an emoji: its first character is one by default and no text
// variation selector follows, or an emoji variation selector, a skin tone, a tag or a keycap
// asks for one.
bool wants_emoji(std::span<const char32_t> cluster);

// Characters that only steer shaping (joiners, variation selectors, tags): no font needs them.
bool default_ignorable(char32_t c);

// Characters shaped together: one face, one script, one direction.
struct TextRun {
  std::uint32_t start = 0;  // the characters [start, end) of the line
  std::uint32_t end = 0;
  std::uint32_t face = 0;
  hb_script_t script = HB_SCRIPT_COMMON;
  int level = 0;  // the bidirectional embedding level: odd is right to left

  bool right_to_left() const { return (level & 1) != 0; }
};

// Splits one line into runs. Directions come from the Unicode bidirectional algorithm, the
// line's own direction from its first strong character (left to right when it has none);
// scripts from HarfBuzz's Unicode data, a character common to scripts (spaces, digits,
// punctuation, emoji) or a mark taking the script of the one before it (the first ones, of the
// one after). Keeps its buffers from one line to the next.
class Itemizer {
 public:
  // `faces` holds each character's face, one for all the characters of a cluster. The runs come
  // in visual order, left to right; a right-to-left run's characters are shaped right to left.
  const std::vector<TextRun>& itemize(std::span<const char32_t> chars,
                                      std::span<const std::uint32_t> faces);

 private:
  // levels_ for chars; false when the whole line is left to right.
  bool resolve_levels(std::span<const char32_t> chars);
  void resolve_scripts(std::span<const char32_t> chars);
  // Reverses runs_ into visual order (rule L2 of the algorithm, on runs rather than characters).
  void reorder();

  std::vector<std::uint32_t> types_;
  std::vector<std::uint32_t> brackets_;
  std::vector<std::int8_t> levels_;
  std::vector<hb_script_t> scripts_;
  std::vector<TextRun> runs_;
};

}  // namespace vesk::text
