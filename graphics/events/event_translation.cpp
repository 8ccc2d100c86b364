#include "graphics/events/event_translation.h"

#include <cstdint>

#include "graphics/events/key_codes.h"
#include "platform/desktop/input_messages.h"
#include "platform/desktop/messages.h"
#include "platform/desktop/windows_1252.h"

namespace vesk {

using namespace desktop;

// The desktop's bits are the public ones, so that they pass through unchanged.
static_assert(kLeftButton == BUTTON_LEFT && kRightButton == BUTTON_RIGHT &&
              kMiddleButton == BUTTON_MIDDLE);
static_assert(kShiftKey == MODIFIER_SHIFT && kControlKey == MODIFIER_CONTROL);

namespace {

VeskEvent event_of(int type, const HeldInput& held, int x, int y) {
  VeskEvent event{};
  event.type = type;
  event.x = x;
  event.y = y;
  event.modifiers = held.modifiers();
  event.held_buttons = held.buttons;
  return event;
}

// A pointer message's flags: the buttons held now, and Shift and Ctrl as they were at the event
// (Alt comes from the keys seen).
VeskEvent pointer_event(int type, HeldInput& held, int x, int y, WParam flags) {
  const Held pointer = held_of_mouse_flags(flags);
  held.buttons = static_cast<int>(pointer.buttons);
  VeskEvent event = event_of(type, held, x, y);
  event.modifiers = (held.modifiers() & MODIFIER_ALT) | static_cast<int>(pointer.modifiers);
  return event;
}

}  // namespace

int HeldInput::modifiers() const {
  int modifiers = 0;
  if (keys.test(VK_SHIFT)) modifiers |= MODIFIER_SHIFT;
  if (keys.test(VK_CONTROL)) modifiers |= MODIFIER_CONTROL;
  if (keys.test(VK_MENU)) modifiers |= MODIFIER_ALT;
  return modifiers;
}

std::optional<VeskEvent> translate_input(HeldInput& held, int x, int y, unsigned message,
                                         WParam wparam, LParam lparam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      // Virtual keys are 1 to 255; anything else is no key of ours.
      if (wparam == 0 || wparam > 255) return std::nullopt;
      const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
      // Only keys seen going down come up: a key pressed elsewhere is released here unseen.
      if (!down && !held.keys.test(wparam)) return std::nullopt;
      held.keys.set(wparam, down);
      VeskEvent event = event_of(down ? EVENT_KEY_DOWN : EVENT_KEY_UP, held, x, y);
      event.key = key_code_of(static_cast<unsigned>(wparam));
      if (down) event.repeat = key_was_down(lparam) ? 1 : 0;
      return event;
    }
    case WM_CHAR: {
      VeskEvent event = event_of(EVENT_CHARACTER, held, x, y);
      event.character = static_cast<int>(from_windows_1252(static_cast<unsigned char>(wparam)));
      return event;
    }
    case WM_UNICHAR: {
      if (wparam > 0x10FFFF) return std::nullopt;
      VeskEvent event = event_of(EVENT_CHARACTER, held, x, y);
      event.character = static_cast<int>(wparam);
      return event;
    }
    case WM_SETFOCUS:
      return event_of(EVENT_FOCUS_GAINED, held, x, y);
    case WM_KILLFOCUS:
      held.release_all();
      return event_of(EVENT_FOCUS_LOST, held, x, y);
    case WM_MOUSEWHEEL: {
      const int notches = static_cast<std::int16_t>((wparam >> 16) & 0xFFFF) / WHEEL_DELTA;
      if (notches == 0) return std::nullopt;
      // The wheel message carries no point: the event keeps the last client position.
      VeskEvent event = pointer_event(EVENT_WHEEL, held, x, y, wparam & 0xFFFF);
      event.wheel = notches;
      return event;
    }
    default:
      break;
  }
  const std::optional<ButtonChange> change = button_change(message);
  if (!change) return std::nullopt;
  const int type = change->button == 0 ? EVENT_MOUSE_MOVE
                   : change->down      ? EVENT_BUTTON_DOWN
                                       : EVENT_BUTTON_UP;
  VeskEvent event = pointer_event(type, held, x, y, wparam);
  event.button = static_cast<int>(change->button);
  event.clicks = change->clicks;
  return event;
}

}  // namespace vesk
