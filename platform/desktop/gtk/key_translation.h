#pragma once

// From the toolkit's key events to what the window procedure receives: virtual-key codes, the
// key-flags half of lParam and the Windows-1252 character of a key.

#include <cstdint>
#include <optional>

namespace vesk::desktop::gtk {

// The virtual-key code of a key: `keyval` is the key's symbol in the current modifier state
// (which tells the keypad's cursor keys from its digits), `base_keyval` its symbol without
// modifiers, `keycode` the X key code. 0 when the key has none.
unsigned virtual_key(unsigned keyval, unsigned base_keyval, unsigned keycode);

// Bit 8 of a scan code: the key sends the 0xE0 prefix.
inline constexpr unsigned kExtendedKey = 0x100;

// The PC scan code (set 1) of an X key code of the evdev keymap, with kExtendedKey for the
// prefixed keys; 0 when unknown.
unsigned scan_code(unsigned keycode);

// lParam of WM_KEYDOWN, WM_CHAR and WM_KEYUP: repeat count 1, the scan code in bits 16 to 23,
// the extended flag in bit 24, the previous key state in bit 30, the transition in bit 31.
std::uint32_t key_param(unsigned scan, bool was_down, bool released);

// The WM_CHAR code a key produces: `unicode` is its character (0 for none), `control` whether
// Ctrl is held. Enter, Backspace, Tab and Escape count as characters; Ctrl with a letter gives
// its control code. nullopt when the key produces nothing the code page holds.
std::optional<unsigned char> key_character(unsigned keyval, char32_t unicode, bool control);

}  // namespace vesk::desktop::gtk
