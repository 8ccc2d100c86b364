/*
 * Turns plain input values into window messages and decodes those messages' parameters again. The
 * free functions pack and unpack wParam and lParam, with one button table and one key-flag layout
 * serving both directions, so an encoder and its decoder must change together. The InputMessages
 * methods filter each event, build its parameters with these functions and pass the result to
 * post, which queues it for the window. Two pieces of state link successive calls: the last key
 * down, which marks auto-repeat, and the last move's point, which drops duplicate moves. Events
 * must therefore arrive in the order they happened.
 */
#include "platform/desktop/input_messages.h"

#include <algorithm>
#include <array>

#include "platform/desktop/messages.h"
#include "platform/desktop/queue.h"
#include "platform/desktop/windows_1252.h"

namespace vesk::desktop {

namespace {

// Each button's bit, its messages and its flag: read one way by the backends' side and the
// other by the window's.
struct ButtonMessages {
  unsigned button;
  unsigned down;
  unsigned up;
  unsigned double_click;
  WParam flag;
};
constexpr std::array<ButtonMessages, 3> kButtons = {{
    {kLeftButton, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, MK_LBUTTON},
    {kRightButton, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, MK_RBUTTON},
    {kMiddleButton, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, MK_MBUTTON},
}};

// Matches exactly one button: 0 or several bits combined give null, which callers take as nothing
// to post.
const ButtonMessages* messages_of(unsigned button) {
  for (const ButtonMessages& b : kButtons)
    if (b.button == button) return &b;
  return nullptr;
}

constexpr unsigned kWasDown = 1u << 14;
constexpr unsigned kGoesUp = 1u << 15;

}  // namespace

// The bits are translated, not copied, because the two sets differ: the middle button is 4 in Held
// but 0x10 here. Left button with Ctrl gives 0x01 | 0x08 = 0x09.
WParam mouse_flags(Held held) {
  WParam flags = 0;
  for (const ButtonMessages& b : kButtons)
    if (held.buttons & b.button) flags |= b.flag;
  if (held.modifiers & kShiftKey) flags |= MK_SHIFT;
  if (held.modifiers & kControlKey) flags |= MK_CONTROL;
  return flags;
}

// Tests single flags and ignores other bits, so a wheel message's whole wParam can be passed, turn
// included.
Held held_of_mouse_flags(WParam flags) {
  Held held;
  for (const ButtonMessages& b : kButtons)
    if (flags & b.flag) held.buttons |= b.button;
  if (flags & MK_SHIFT) held.modifiers |= kShiftKey;
  if (flags & MK_CONTROL) held.modifiers |= kControlKey;
  return held;
}

std::optional<ButtonChange> button_change(unsigned message) {
  // A move is an empty change, distinct from nullopt, which means the message is not in the table.
  if (message == WM_MOUSEMOVE) return ButtonChange{};
  for (const ButtonMessages& b : kButtons) {
    if (message == b.down) return ButtonChange{b.button, true, 1};
    if (message == b.double_click) return ButtonChange{b.button, true, 2};
    if (message == b.up) return ButtonChange{b.button, false, 0};
  }
  return std::nullopt;
}

LParam key_message_param(int repeat_count, unsigned key_flags) {
  return static_cast<LParam>(((key_flags & 0xFFFFu) << 16) |
                             (static_cast<unsigned>(repeat_count) & 0xFFFFu));
}

int repeat_count_of(LParam lparam) {
  // The cast to 16 signed bits restores the sign: a count of -1 is packed as 0xFFFF and read back
  // as -1.
  return static_cast<std::int16_t>(static_cast<std::uint32_t>(lparam) & 0xFFFF);
}

unsigned key_flags_of(LParam lparam) {
  return (static_cast<std::uint32_t>(lparam) >> 16) & 0xFFFF;
}

bool key_was_down(LParam lparam) {
  return (key_flags_of(lparam) & kWasDown) != 0;
}

// A first press gives 0x00000001, a repeat 0x40000001 and a release 0xC0000001.
std::uint32_t key_param(bool was_down, bool released) {
  unsigned flags = 0;
  if (was_down || released) flags |= kWasDown;
  if (released) flags |= kGoesUp;
  return static_cast<std::uint32_t>(key_message_param(1, flags));
}

void InputMessages::post(unsigned message, WParam wparam, LParam lparam) {
  post_message(&window_, message, wparam, lparam);
}

void InputMessages::key_down(unsigned virtual_key, bool system_key) {
  if (virtual_key == 0 || virtual_key > 255) return;
  // Compared before the key is overwritten, or every press would count as a repeat. Only the
  // latest key is kept: after A, then B, another press of A is not a repeat.
  const bool repeat = virtual_key == repeating_key_;
  repeating_key_ = virtual_key;
  post(system_key ? WM_SYSKEYDOWN : WM_KEYDOWN, virtual_key,
       static_cast<LParam>(key_param(repeat, false)));
}

void InputMessages::key_up(unsigned virtual_key, bool system_key) {
  if (virtual_key == 0 || virtual_key > 255) return;
  // Releasing an earlier key leaves the latest one repeating.
  if (virtual_key == repeating_key_) repeating_key_ = 0;
  post(system_key ? WM_SYSKEYUP : WM_KEYUP, virtual_key,
       static_cast<LParam>(key_param(true, true)));
}

void InputMessages::typed(char32_t character) {
  if (const auto byte = to_windows_1252(character)) {
    typed_byte(*byte);
  } else if (character <= 0x10FFFF) {
    post(WM_UNICHAR, character, 1);
  }
}

void InputMessages::typed_byte(unsigned char byte) {
  post(WM_CHAR, byte, 1);
}

void InputMessages::close_keystroke() {
  post(WM_SYSCOMMAND, SC_CLOSE, 0);
}

void InputMessages::focus_gained() {
  post(WM_SETFOCUS, 0, 0);
}

void InputMessages::focus_lost() {
  repeating_key_ = 0;
  post(WM_KILLFOCUS, 0, 0);
}

bool InputMessages::in_client(Point at) const {
  return at.x >= 0 && at.y >= 0 && at.x < window_.params().width && at.y < window_.params().height;
}

void InputMessages::pointer_moved(Point at, Held held) {
  // A change in what is held does not by itself cause a move at the same point.
  if (!in_client(at) || last_move_ == at) return;
  last_move_ = at;
  post(WM_MOUSEMOVE, mouse_flags(held), make_point_param(at.x, at.y));
}

void InputMessages::pointer_left() {
  last_move_.reset();
}

void InputMessages::button_pressed(unsigned button, Point at, Held held, bool double_click) {
  const ButtonMessages* messages = messages_of(button);
  if (messages == nullptr) return;
  held.buttons |= button;
  post(double_click ? messages->double_click : messages->down, mouse_flags(held),
       make_point_param(at.x, at.y));
}

void InputMessages::button_released(unsigned button, Point at, Held held) {
  const ButtonMessages* messages = messages_of(button);
  if (messages == nullptr || !in_client(at)) return;
  held.buttons &= ~button;
  post(messages->up, mouse_flags(held), make_point_param(at.x, at.y));
}

void InputMessages::wheel_turned(int notches, Held held) {
  if (notches == 0) return;
  // The turn is a signed 16-bit count of WHEEL_DELTA units.
  constexpr int kMostNotches = 0x7FFF / WHEEL_DELTA;
  // At most 273 notches: 273 * 120 = 32760 fits, while 274 would wrap to a negative turn.
  notches = std::clamp(notches, -kMostNotches, kMostNotches);
  // Unsigned before widening, so a negative turn stays within its 16 bits: -1 notch becomes
  // 0xFF88, and with Shift held wParam is 0xFF880004.
  const auto turn = static_cast<std::uint16_t>(notches * WHEEL_DELTA);
  post(WM_MOUSEWHEEL, (static_cast<WParam>(turn) << 16) | mouse_flags(held), 0);
}

}  // namespace vesk::desktop
