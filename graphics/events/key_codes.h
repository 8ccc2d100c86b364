#pragma once

#include <optional>

namespace vesk {

// The public key codes of key events and key_is_down, and the window system's virtual-key codes
// that the window procedure and the held-key table keep. Keys that type a character on a US
// keyboard (letters, main-row digits, Space, the punctuation keys, Backspace, Tab, Enter, Escape)
// are that character; every other key is kKeyCodeBlock + its virtual-key code, so that no
// character's code names another key.
inline constexpr int kKeyCodeBlock = 0x100;

// The key code of virtual key `virtual_key` (1 to 255).
int key_code_of(unsigned virtual_key);
// The virtual key that key code `key` names ('a' to 'z' name the letters as 'A' to 'Z'); nullopt
// for a value that is no key code.
std::optional<unsigned> virtual_key_of(int key);

}  // namespace vesk
