#pragma once

// From the toolkit's key events to what the window procedure receives: virtual-key codes, the
// lParam of key messages and the Windows-1252 character of a key.

#include <cstdint>
#include <optional>

namespace vesk::desktop::gtk {

// The virtual-key code of a key: `keyval` is the key's symbol in the current modifier state
// (which tells the keypad's cursor keys from its digits), `base_keyval` its symbol without
// modifiers, `keycode` the X key code. 0 when the key has none.
unsigned virtual_key(unsigned keyval, unsigned base_keyval, unsigned keycode);

// lParam of WM_KEYDOWN and WM_KEYUP: repeat count 1, the previous key state in bit 30 (which
// tells an auto-repeat), the transition in bit 31. The bits the window system keeps for the
// key's scan code stay 0: nothing reads them.
std::uint32_t key_param(bool was_down, bool released);

// The WM_CHAR code a key produces: `unicode` is its character (0 for none), `control` whether
// Ctrl is held. Enter, Backspace, Tab and Escape count as characters; Ctrl with a letter gives
// its control code. nullopt when the key produces nothing the code page holds.
std::optional<unsigned char> key_character(unsigned keyval, char32_t unicode, bool control);

}  // namespace vesk::desktop::gtk
