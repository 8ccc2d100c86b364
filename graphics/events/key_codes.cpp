/*
 * Translates between virtual keys and public key codes through two tables built at compile time.
 * The reverse table is derived from the forward one, so a change to the forward mapping carries
 * over to both directions.
 */
#include "graphics/events/key_codes.h"

#include <array>

#include "platform/desktop/messages.h"

namespace vesk {
namespace {

using namespace desktop;

// The virtual keys whose code is a character other than their own number.
struct Punctuation {
  unsigned virtual_key;
  char character;
};
constexpr std::array<Punctuation, 11> kPunctuation = {{
    {VK_OEM_1, ';'},
    {VK_OEM_PLUS, '='},
    {VK_OEM_COMMA, ','},
    {VK_OEM_MINUS, '-'},
    {VK_OEM_PERIOD, '.'},
    {VK_OEM_2, '/'},
    {VK_OEM_3, '`'},
    {VK_OEM_4, '['},
    {VK_OEM_5, '\\'},
    {VK_OEM_6, ']'},
    {VK_OEM_7, '\''},
}};

constexpr bool is_own_character(unsigned virtual_key) {
  return virtual_key == VK_BACK || virtual_key == VK_TAB || virtual_key == VK_RETURN ||
         virtual_key == VK_ESCAPE || virtual_key == VK_SPACE ||
         (virtual_key >= '0' && virtual_key <= '9') || (virtual_key >= 'A' && virtual_key <= 'Z');
}

constexpr std::array<int, 256> kKeyCodes = [] {
  std::array<int, 256> codes{};
  for (unsigned vk = 1; vk < codes.size(); ++vk)
    codes[vk] = is_own_character(vk) ? static_cast<int>(vk) : kKeyCodeBlock + static_cast<int>(vk);
  // Must follow the loop above, whose block codes it overwrites: VK_OEM_COMMA is first 0x1BC, then
  // ','.
  for (const Punctuation& p : kPunctuation) codes[p.virtual_key] = p.character;
  return codes;
}();

// Index: key code; value: its virtual key, 0 for none.
constexpr std::array<unsigned, 2 * kKeyCodeBlock> kVirtualKeys = [] {
  // The largest code is 0x100 + 0xFF = 0x1FF, the last index of this table.
  std::array<unsigned, 2 * kKeyCodeBlock> keys{};
  for (unsigned vk = 1; vk < kKeyCodes.size(); ++vk)
    keys[static_cast<unsigned>(kKeyCodes[vk])] = vk;
  // No forward code lies in 'a' to 'z', so these aliases overwrite nothing.
  for (unsigned letter = 'a'; letter <= 'z'; ++letter) keys[letter] = letter - 'a' + 'A';
  return keys;
}();

}  // namespace

int key_code_of(unsigned virtual_key) {
  return virtual_key < kKeyCodes.size() ? kKeyCodes[virtual_key] : 0;
}

std::optional<unsigned> virtual_key_of(int key) {
  // Negative keys are turned away before the cast to an unsigned index.
  if (key < 0 || key >= static_cast<int>(kVirtualKeys.size())) return std::nullopt;
  const unsigned vk = kVirtualKeys[static_cast<std::size_t>(key)];
  if (vk == 0) return std::nullopt;
  return vk;
}

}  // namespace vesk
