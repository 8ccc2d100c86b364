#pragma once

#include <cstddef>
#include <iterator>

namespace vesk::text {

struct EmojiRange {
  char32_t first;
  char32_t last;
};

// Characters drawn as emoji (in colour) unless a variation selector asks for text, in order.
extern const EmojiRange kEmojiPresentation[];
extern const std::size_t kEmojiPresentationCount;

// True when `c` is drawn as an emoji by default.
bool emoji_presentation(char32_t c);

}  // namespace vesk::text
