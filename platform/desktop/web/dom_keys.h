#pragma once

// From the page's keyboard events to what the window procedure receives: the virtual-key code of
// a key and the character it types. Pure functions of the event's fields, so that they can be
// checked without a browser.

#include <optional>
#include <string_view>

namespace vesk::desktop::web {

// The virtual-key code of a key event: `code` names the key's place on the keyboard
// ("KeyA", "Digit1", "Numpad4"), `key` what it means now ("a", "!", "ArrowLeft", "Dead"). The
// place decides, as the codes name keys by place; the keypad's keys follow their meaning, so that
// Num Lock gives digits or cursor keys. An event without a place (made by a script) is known by
// its meaning. 0 when the key has no code.
unsigned virtual_key(std::string_view code, std::string_view key);

// The character a key event types, as a Unicode code point: the single character of `key`, or
// the control characters of Enter, Backspace, Tab and Escape; with Ctrl held, a letter and
// @ [ \ ] ^ _ give their control codes, space a space, anything else nothing. Nullopt for a key
// that types nothing (a named key, a dead key).
std::optional<char32_t> typed_character(std::string_view key, bool control);

}  // namespace vesk::desktop::web
