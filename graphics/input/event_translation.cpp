/*
 * Turns one window message into at most one event while keeping the held keys, buttons and mouse
 * position up to date. The held state is updated first and the event is then filled from it, so an
 * event describes the moment after its message. Mouse and wheel messages bring their own Shift,
 * Ctrl and button flags, which take precedence over what earlier messages left behind.
 */
#include "graphics/input/event_translation.h"

#include <cstdint>

#include "graphics/input/key_codes.h"
#include "platform/desktop/messages.h"
#include "platform/desktop/windows_1252.h"

namespace vesk {

using namespace desktop;

namespace {

// Bit 30 of a key message's lParam: the key was down before this message (auto-repeat).
constexpr std::uint32_t kPreviouslyDown = 1u << 30;

// Builds the set afresh instead of changing the old one, so a button whose release was missed
// drops out with the next mouse message.
int buttons_from_flags(WParam flags) {
  int buttons = 0;
  if (flags & MK_LBUTTON) buttons |= BUTTON_LEFT;
  if (flags & MK_RBUTTON) buttons |= BUTTON_RIGHT;
  if (flags & MK_MBUTTON) buttons |= BUTTON_MIDDLE;
  return buttons;
}

// The mouse flags carry Shift and Ctrl as they were at the event, and no Alt: Alt comes from the
// keys seen.
int modifiers_from_flags(WParam flags, const HeldInput& held) {
  int modifiers = held.modifiers() & MODIFIER_ALT;
  if (flags & MK_SHIFT) modifiers |= MODIFIER_SHIFT;
  if (flags & MK_CONTROL) modifiers |= MODIFIER_CONTROL;
  return modifiers;
}

// What a mouse message says about a button; all zero for a message that is about none, such as a
// move.
struct ButtonMessage {
  int button = 0;
  int type = 0;
  int clicks = 0;
};

// The window system sends the double-click message in place of the second press, so a double click
// reads as down with clicks 1, up, down with clicks 2, up.
ButtonMessage button_message(unsigned message) {
  switch (message) {
    case WM_LBUTTONDOWN:
      return {BUTTON_LEFT, EVENT_BUTTON_DOWN, 1};
    case WM_LBUTTONDBLCLK:
      return {BUTTON_LEFT, EVENT_BUTTON_DOWN, 2};
    case WM_LBUTTONUP:
      return {BUTTON_LEFT, EVENT_BUTTON_UP, 0};
    case WM_RBUTTONDOWN:
      return {BUTTON_RIGHT, EVENT_BUTTON_DOWN, 1};
    case WM_RBUTTONDBLCLK:
      return {BUTTON_RIGHT, EVENT_BUTTON_DOWN, 2};
    case WM_RBUTTONUP:
      return {BUTTON_RIGHT, EVENT_BUTTON_UP, 0};
    case WM_MBUTTONDOWN:
      return {BUTTON_MIDDLE, EVENT_BUTTON_DOWN, 1};
    case WM_MBUTTONDBLCLK:
      return {BUTTON_MIDDLE, EVENT_BUTTON_DOWN, 2};
    case WM_MBUTTONUP:
      return {BUTTON_MIDDLE, EVENT_BUTTON_UP, 0};
    default:
      return {};
  }
}

// Copies the held state as it is now, so callers change `held` before calling this.
VeskEvent event_of(int type, const HeldInput& held) {
  VeskEvent event{};
  event.type = type;
  event.x = held.x;
  event.y = held.y;
  event.modifiers = held.modifiers();
  event.held_buttons = held.buttons;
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

std::optional<VeskEvent> translate_input(HeldInput& held, unsigned message, WParam wparam,
                                         LParam lparam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      // Virtual keys are 1 to 255; anything else is no key of ours.
      if (wparam == 0 || wparam > 255) return std::nullopt;
      const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
      // Set before the event is made: pressing Shift reports MODIFIER_SHIFT in its own event, and
      // releasing it does not.
      held.keys.set(wparam, down);
      VeskEvent event = event_of(down ? EVENT_KEY_DOWN : EVENT_KEY_UP, held);
      event.key = key_code_of(static_cast<unsigned>(wparam));
      if (down) event.repeat = (static_cast<std::uint32_t>(lparam) & kPreviouslyDown) ? 1 : 0;
      return event;
    }
    case WM_CHAR: {
      VeskEvent event = event_of(EVENT_CHARACTER, held);
      // The cast keeps the low byte, the character's place in the code page; byte 0x80, for
      // instance, is the euro sign, U+20AC.
      event.character = static_cast<int>(from_windows_1252(static_cast<unsigned char>(wparam)));
      return event;
    }
    case WM_UNICHAR: {
      // Nothing above U+10FFFF is a Unicode code point.
      if (wparam > 0x10FFFF) return std::nullopt;
      VeskEvent event = event_of(EVENT_CHARACTER, held);
      event.character = static_cast<int>(wparam);
      return event;
    }
    case WM_SETFOCUS:
      return event_of(EVENT_FOCUS_GAINED, held);
    case WM_KILLFOCUS:
      // Releases that happen while another window has the focus do not arrive here, so keys would
      // seem stuck. Clearing first also makes the focus-lost event itself report nothing held.
      held.release_all();
      return event_of(EVENT_FOCUS_LOST, held);
    case WM_MOUSEWHEEL: {
      // The upper half is a signed distance, 120 to a notch: 0xFF88 is -120 and gives -1, while 60
      // gives 0 and no event. Without the signed cast, turning back would read as a huge turn
      // forward.
      const int notches = static_cast<std::int16_t>((wparam >> 16) & 0xFFFF) / WHEEL_DELTA;
      if (notches == 0) return std::nullopt;
      held.buttons = buttons_from_flags(wparam);
      // The wheel message carries no point: the event keeps the last client position.
      VeskEvent event = event_of(EVENT_WHEEL, held);
      event.wheel = notches;
      // Replaces the modifiers event_of took from the keys seen.
      event.modifiers = modifiers_from_flags(wparam, held);
      return event;
    }
    default:
      break;
  }
  // The move and the left, right and middle button messages have consecutive numbers, so this
  // range covers them all.
  if (message < WM_MOUSEMOVE || message > WM_MBUTTONDBLCLK) return std::nullopt;
  // Coordinates are signed 16-bit halves: during a drag that leaves the window, 0xFFFB means -5,
  // not 65531.
  held.x = static_cast<std::int16_t>(lparam & 0xFFFF);
  held.y = static_cast<std::int16_t>((lparam >> 16) & 0xFFFF);
  held.buttons = buttons_from_flags(wparam);
  const ButtonMessage button = button_message(message);
  VeskEvent event = event_of(message == WM_MOUSEMOVE ? EVENT_MOUSE_MOVE : button.type, held);
  event.modifiers = modifiers_from_flags(wparam, held);
  event.button = button.button;
  event.clicks = button.clicks;
  return event;
}

}  // namespace vesk
