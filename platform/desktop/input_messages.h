#pragma once

// The one place where input becomes window messages. A backend calls InputMessages with plain
// values (a virtual-key code, a character, a button, a client point, what is held) for each
// event of its toolkit, in the order they come; the messages, their numbers and parameters are
// decided here. The window side reads the mouse messages' flags and buttons back with the same
// table, and the key messages' lParam with the same layout.

#include <cstdint>
#include <optional>

#include "platform/desktop/window.h"

namespace vesk::desktop {

// Mouse buttons as bits, so that the buttons held are one value (the library's BUTTON_ values).
inline constexpr unsigned kLeftButton = 1;
inline constexpr unsigned kRightButton = 2;
inline constexpr unsigned kMiddleButton = 4;
// Modifier keys as bits (the library's MODIFIER_ values for Shift and Ctrl). The mouse messages
// carry these two; Alt is known from the key messages only.
inline constexpr unsigned kShiftKey = 1;
inline constexpr unsigned kControlKey = 2;

// The buttons and modifier keys held at a pointer event, as bits of the values above.
struct Held {
  unsigned buttons = 0;
  unsigned modifiers = 0;
};

// wParam of the mouse messages (the MK_ flags) for what is held, and back.
WParam mouse_flags(Held held);
Held held_of_mouse_flags(WParam flags);

// What a mouse message (WM_MOUSEMOVE to WM_MBUTTONDBLCLK) tells of its button: which one
// (0 for a move) and whether it went down (`clicks` 1, 2 for a double click) or up (0).
struct ButtonChange {
  unsigned button = 0;
  bool down = false;
  int clicks = 0;
};
std::optional<ButtonChange> button_change(unsigned message);

// lParam of the key messages: the repeat count in the low 16 bits, the key flags in the high 16:
// bit 14 of the flags (30 of lParam) says the key was down before this message, bit 15 (31) that
// it goes up. The bits the window system keeps there for the scan code stay 0: nothing reads them.
LParam key_message_param(int repeat_count, unsigned key_flags);
// The repeat count (signed 16 bits) and the key flags of a key message's lParam.
int repeat_count_of(LParam lparam);
unsigned key_flags_of(LParam lparam);
bool key_was_down(LParam lparam);
// The lParam a backend posts: repeat count 1 and the two state bits (a release was down).
std::uint32_t key_param(bool was_down, bool released);

// One window's input, turned into messages posted to it. Used by the one thread that receives
// the toolkit's events for the window (GTK's toolkit thread, a page's main thread); it never
// waits. It remembers only what the messages need of the past and nothing else is kept on the
// toolkit's side: which keys are held is the window's to know (from the messages).
class InputMessages {
 public:
  explicit InputMessages(Window& window) : window_(window) {}

  // A key went down: WM_KEYDOWN, or WM_SYSKEYDOWN for the window system's keys (Alt, and keys
  // pressed with Alt but not Ctrl), `virtual_key` in wParam. A press of the key that went down
  // last and has not come up since is the toolkit's auto-repeat: it has bit 30 set. A virtual
  // key outside 1 to 255 is no key: nothing is posted.
  void key_down(unsigned virtual_key, bool system_key);
  // A key came up: WM_KEYUP or WM_SYSKEYUP. Posted whatever went down where: the window keeps
  // the keys it saw go down and ignores the release of others.
  void key_up(unsigned virtual_key, bool system_key);
  // A character typed or composed: WM_CHAR with its Windows-1252 byte, or WM_UNICHAR with the
  // code point when the code page has none. typed_byte posts WM_CHAR with a byte as it is (the
  // control codes of Ctrl combinations).
  void typed(char32_t character);
  void typed_byte(unsigned char byte);
  // The close keystroke (Alt+F4): WM_SYSCOMMAND with SC_CLOSE, as the system menu's Close.
  void close_keystroke();
  // The keyboard focus went to another window: WM_KILLFOCUS. The window counts every key and
  // button as up from here on; the next press of a key is no repeat.
  void focus_lost();
  // The window got the keyboard focus: WM_SETFOCUS.
  void focus_gained();

  // The pointer is at client point `at`: WM_MOUSEMOVE, unless it is outside the client area or
  // at the point of the last move posted (toolkits report moves within one pixel).
  void pointer_moved(Point at, Held held);
  // The pointer left the client area: the next move is posted wherever it is.
  void pointer_left();
  // A button (one of the bits above) went down at client point `at`: its down message, or its
  // double-click message when `double_click`. `held` may be from before or after the change:
  // the message carries the state just after it, with the button held.
  void button_pressed(unsigned button, Point at, Held held, bool double_click);
  // A button came up: its up message, without the button held; none outside the client area
  // (the button then belongs to whatever is there).
  void button_released(unsigned button, Point at, Held held);
  // The wheel turned `notches` (positive away from the user): WM_MOUSEWHEEL, which carries no
  // point (the window takes the last one).
  void wheel_turned(int notches, Held held);

 private:
  bool in_client(Point at) const;
  void post(unsigned message, WParam wparam, LParam lparam);

  Window& window_;
  // The key auto-repeat would press again: the last key that went down and is not up.
  unsigned repeating_key_ = 0;
  // The client point of the last WM_MOUSEMOVE while the pointer is in the client area.
  std::optional<Point> last_move_;
};

}  // namespace vesk::desktop
