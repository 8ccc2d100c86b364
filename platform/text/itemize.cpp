#include "platform/text/itemize.h"

#include <fribidi.h>

#include <algorithm>
#include <climits>

#include "platform/text/emoji.h"

namespace vesk::text {
namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kTextSelector = 0xFE0E;
constexpr char32_t kEmojiSelector = 0xFE0F;
constexpr char32_t kKeycap = 0x20E3;

bool regional_indicator(char32_t c) {
  return c >= 0x1F1E6 && c <= 0x1F1FF;
}
bool skin_tone(char32_t c) {
  return c >= 0x1F3FB && c <= 0x1F3FF;
}
bool tag(char32_t c) {
  return c >= 0xE0020 && c <= 0xE007F;
}
bool variation_selector(char32_t c) {
  return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// Pictures that a zero-width joiner may join into one emoji: the emoji blocks and the symbols
// and arrows that have emoji forms.
bool pictographic(char32_t c) {
  return c == 0xA9 || c == 0xAE || (c >= 0x2190 && c <= 0x2BFF) || (c >= 0x1F000 && c <= 0x1FAFF) ||
         emoji_presentation(c);
}

// True for what joins the character before it into a cluster, a zero-width joiner aside.
bool extends(char32_t c) {
  if (c < 0x300) return false;  // no marks or selectors below the combining diacritics
  if (variation_selector(c) || skin_tone(c) || tag(c)) return true;
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
      return true;
    default:
      return false;
  }
}

bool no_script(hb_script_t s) {
  return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

}  // namespace

bool emoji_presentation(char32_t c) {
  if (c < kEmojiPresentation[0].first) return false;  // the whole of most text
  const EmojiRange* end = kEmojiPresentation + kEmojiPresentationCount;
  const EmojiRange* it = std::upper_bound(
      kEmojiPresentation, end, c, [](char32_t v, const EmojiRange& r) { return v < r.first; });
  return it != kEmojiPresentation && c <= std::prev(it)->last;
}

bool default_ignorable(char32_t c) {
  return c == kZeroWidthJoiner || c == 0x200C || variation_selector(c) || tag(c);
}

std::size_t cluster_end(std::span<const char32_t> chars, std::size_t start) {
  const std::size_t n = chars.size();
  std::size_t i = start + 1;
  if (regional_indicator(chars[start]) && i < n && regional_indicator(chars[i])) ++i;
  while (i < n) {
    const char32_t c = chars[i];
    if (c == kZeroWidthJoiner) {
      ++i;
      if (i < n && pictographic(chars[start]) && pictographic(chars[i])) ++i;
    } else if (extends(c)) {
      ++i;
    } else {
      break;
    }
  }
  return i;
}

bool wants_emoji(std::span<const char32_t> cluster) {
  bool emoji = emoji_presentation(cluster[0]);
  for (std::size_t i = 1; i < cluster.size(); ++i) {
    const char32_t c = cluster[i];
    if (c == kTextSelector) return false;
    if (c == kEmojiSelector || c == kKeycap || skin_tone(c) || tag(c) ||
        (c == kZeroWidthJoiner && i + 1 < cluster.size())) {
      emoji = true;
    }
  }
  return emoji;
}

bool Itemizer::resolve_levels(std::span<const char32_t> chars) {
  const auto n = static_cast<FriBidiStrIndex>(chars.size());
  levels_.assign(chars.size(), 0);
  // Below the Hebrew block no character is right to left nor steers directions: the line is
  // left to right throughout, as most lines are.
  if (std::all_of(chars.begin(), chars.end(), [](char32_t c) { return c < 0x590; })) return false;
  types_.resize(chars.size());
  brackets_.resize(chars.size());
  const auto* str = reinterpret_cast<const FriBidiChar*>(chars.data());
  fribidi_get_bidi_types(str, n, types_.data());
  fribidi_get_bracket_types(str, n, types_.data(), brackets_.data());
  FriBidiParType direction = FRIBIDI_PAR_ON;  // from the first strong character
  if (fribidi_get_par_embedding_levels_ex(types_.data(), brackets_.data(), n, &direction,
                                          levels_.data()) == 0) {
    levels_.assign(chars.size(), 0);  // out of memory: drawn left to right
    return false;
  }
  // The line's trailing spaces go back to its own level (the end-of-line part of rule L1).
  if (fribidi_reorder_line(0, types_.data(), n, 0, direction, levels_.data(), nullptr, nullptr) ==
      0) {
    levels_.assign(chars.size(), 0);
    return false;
  }
  // A cluster keeps one direction, that of its first character, so that it is shaped as one.
  for (std::size_t start = 0; start < chars.size();) {
    const std::size_t end = cluster_end(chars, start);
    std::fill(levels_.begin() + static_cast<std::ptrdiff_t>(start) + 1,
              levels_.begin() + static_cast<std::ptrdiff_t>(end), levels_[start]);
    start = end;
  }
  return true;
}

void Itemizer::resolve_scripts(std::span<const char32_t> chars) {
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  scripts_.resize(chars.size());
  hb_script_t last = HB_SCRIPT_COMMON;
  std::size_t first_real = chars.size();
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    // ASCII without a call: letters are Latin, the rest common to all scripts.
    const hb_script_t s = c >= 0x80                                  ? hb_unicode_script(unicode, c)
                          : ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') ? HB_SCRIPT_LATIN
                                                                     : HB_SCRIPT_COMMON;
    if (no_script(s)) {
      scripts_[i] = last;
    } else {
      scripts_[i] = last = s;
      first_real = std::min(first_real, i);
    }
  }
  if (first_real < chars.size()) {
    std::fill(scripts_.begin(), scripts_.begin() + static_cast<std::ptrdiff_t>(first_real),
              scripts_[first_real]);
  }
}

void Itemizer::reorder() {
  int highest = 0;
  int lowest_odd = INT_MAX;
  for (const TextRun& run : runs_) {
    highest = std::max(highest, run.level);
    if (run.right_to_left()) lowest_odd = std::min(lowest_odd, run.level);
  }
  for (int level = highest; level >= lowest_odd; --level) {
    for (auto it = runs_.begin(); it != runs_.end();) {
      if (it->level < level) {
        ++it;
        continue;
      }
      const auto end =
          std::find_if(it, runs_.end(), [level](const TextRun& r) { return r.level < level; });
      std::reverse(it, end);
      it = end;
    }
  }
}

const std::vector<TextRun>& Itemizer::itemize(std::span<const char32_t> chars,
                                              std::span<const std::uint32_t> faces) {
  runs_.clear();
  if (chars.empty()) return runs_;
  const bool mixed = resolve_levels(chars);
  resolve_scripts(chars);
  TextRun run{0, 0, faces[0], scripts_[0], levels_[0]};
  for (std::size_t i = 1; i < chars.size(); ++i) {
    if (faces[i] == run.face && scripts_[i] == run.script && levels_[i] == run.level) continue;
    run.end = static_cast<std::uint32_t>(i);
    runs_.push_back(run);
    run = TextRun{static_cast<std::uint32_t>(i), 0, faces[i], scripts_[i], levels_[i]};
  }
  run.end = static_cast<std::uint32_t>(chars.size());
  runs_.push_back(run);
  if (mixed) reorder();
  return runs_;
}

}  // namespace vesk::text
