#pragma once

#include <bitset>
#include <optional>

#include "platform/desktop/window.h"
#include "vesk/graphics.h"

namespace vesk {

// What a window knows is held, from the messages it has seen: keys by virtual-key code and mouse
// buttons (BUTTON_ bits). The one record of held keys: the backends keep none.
struct HeldInput {
  std::bitset<256> keys;
  int buttons = 0;

  // MODIFIER_ bits of the modifier keys held.
  int modifiers() const;
  // The window lost the keyboard focus: releases made elsewhere are never seen.
  void release_all() {
    keys.reset();
    buttons = 0;
  }
};

// The event a window message makes, with `held` brought up to date by it; nullopt for messages
// that make none (the release of a key the window did not see go down, for one). Gaining and
// losing the focus make the focus events; losing it releases everything first. (x, y) is the
// window's mouse position, which the mouse step has already moved to a mouse message's point. Key
// messages give key events with the public key code (key_codes.h), character messages character
// events, the mouse messages and the wheel the mouse events, their flags read with the desktop's
// table. time_ms and lost are left 0.
std::optional<VeskEvent> translate_input(HeldInput& held, int x, int y, unsigned message,
                                         desktop::WParam wparam, desktop::LParam lparam);

}  // namespace vesk
