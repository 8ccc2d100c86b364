#pragma once

#include <bitset>
#include <optional>

#include "platform/desktop/window.h"
#include "vesk/graphics.h"

namespace vesk {

// What a window knows is held, from the messages it has seen: keys by virtual-key code, mouse
// buttons (BUTTON_ bits) and where the mouse was last.
struct HeldInput {
  std::bitset<256> keys;
  int buttons = 0;
  int x = 0;
  int y = 0;

  // MODIFIER_ bits of the modifier keys held.
  int modifiers() const;
  // The window lost the keyboard focus: releases made elsewhere are never seen.
  void release_all() {
    keys.reset();
    buttons = 0;
  }
};

// The event a window message makes, with `held` brought up to date by it; nullopt for messages
// that make none. Gaining and losing the focus make the focus events (losing it releases
// everything first). Key messages
// give key events with the public key code (key_codes.h), character messages character events, the
// mouse messages and the wheel the mouse events, with the backend's key and button flags translated
// to the MODIFIER_ and BUTTON_ bits. time_ms and lost are left 0.
std::optional<VeskEvent> translate_input(HeldInput& held, unsigned message, desktop::WParam wparam,
                                         desktop::LParam lparam);

}  // namespace vesk
