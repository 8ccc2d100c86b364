#pragma once

// From the toolkit's key events to the plain values the messages are made of: virtual-key codes
// and the Windows-1252 character of a key. The key messages' lParam is desktop::key_param.

#include <optional>

#include "platform/desktop/input_messages.h"

namespace vesk::desktop::gtk {

// The virtual-key code of a key: `keyval` is the key's symbol in the current modifier state
// (which tells the keypad's cursor keys from its digits), `base_keyval` its symbol without
// modifiers, `keycode` the X key code. 0 when the key has none.
unsigned virtual_key(unsigned keyval, unsigned base_keyval, unsigned keycode);

// The WM_CHAR code a key produces: `unicode` is its character (0 for none), `control` whether
// Ctrl is held. Enter, Backspace, Tab and Escape count as characters; Ctrl with a letter gives
// its control code. nullopt when the key produces nothing the code page holds.
std::optional<unsigned char> key_character(unsigned keyval, char32_t unicode, bool control);

}  // namespace vesk::desktop::gtk
