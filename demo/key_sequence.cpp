#include "key_sequence.h"

namespace {

constexpr unsigned char kEscape = 0x1B;

// The length of a UTF-8 character from its first byte; 1 for anything else.
std::size_t utf8_length(unsigned char first) {
  if (first >= 0xC2 && first <= 0xDF) return 2;
  if (first >= 0xE0 && first <= 0xEF) return 3;
  if (first >= 0xF0 && first <= 0xF4) return 4;
  return 1;
}

}  // namespace

std::size_t key_sequence_missing(const unsigned char* bytes, std::size_t count) {
  if (count == 0) return 1;
  if (bytes[0] != kEscape) {
    const std::size_t length = utf8_length(bytes[0]);
    for (std::size_t i = 1; i < count && i < length; ++i) {
      // Not a continuation byte: the character was cut short; take what there is.
      if ((bytes[i] & 0xC0) != 0x80) return 0;
    }
    return count >= length ? 0 : length - count;
  }
  // ESC on its own is the Escape key when nothing follows at once; the caller decides that.
  if (count == 1) return 1;
  const unsigned char kind = bytes[1];
  if (kind == '[') {
    // CSI: parameter and intermediate bytes, then one final byte from '@' to '~'.
    for (std::size_t i = 2; i < count; ++i) {
      if (bytes[i] >= 0x40 && bytes[i] <= 0x7E) return 0;
      if (bytes[i] < 0x20 || bytes[i] > 0x3F) return 0;  // not a sequence after all
    }
    return 1;
  }
  if (kind == 'O') return count >= 3 ? 0 : 1;  // SS3: one more byte (F1 to F4, keypad)
  if (kind == kEscape) return 0;               // Escape pressed twice counts as one press
  // Alt with a key: ESC and that key's own bytes.
  const std::size_t rest = key_sequence_missing(bytes + 1, count - 1);
  return rest;
}
