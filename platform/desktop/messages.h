#pragma once

// The window system's numbers, kept as that system defines them: message numbers, hit-test
// answers, system commands and virtual-key codes. The library is written against these names and
// values so that it reads line by line like its definition, which is given in terms of that
// system; the backends translate their toolkit's events into them. The window procedure, the key
// table and the click queues are indexed by the values: keep them as they are.
//
// For a reader who knows X11 or GTK rather than that system: a "message" is an event delivered to
// a window's procedure with two integer arguments, wParam and lParam; a "virtual-key code" is the
// window system's key symbol (VK_LEFT, the Left arrow).

namespace vesk::desktop {

inline constexpr unsigned WM_NULL = 0x0000;
inline constexpr unsigned WM_DESTROY = 0x0002;
// The window gained (WM_SETFOCUS) or lost (WM_KILLFOCUS) the keyboard focus.
inline constexpr unsigned WM_SETFOCUS = 0x0007;
inline constexpr unsigned WM_KILLFOCUS = 0x0008;
// Sets the window's title: lParam points to the desktop layer's request (window_look.cpp).
inline constexpr unsigned WM_SETTEXT = 0x000C;
inline constexpr unsigned WM_PAINT = 0x000F;
inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_QUIT = 0x0012;
// "Non-client hit test": which part of the window (client area, caption, border) a screen point
// in lParam is on; answered with one of the HT values below. Moves of a window start from it.
inline constexpr unsigned WM_NCHITTEST = 0x0084;
inline constexpr unsigned WM_KEYDOWN = 0x0100;
inline constexpr unsigned WM_KEYUP = 0x0101;
inline constexpr unsigned WM_CHAR = 0x0102;
// Keys pressed with Alt (and Alt itself): the window system's keys, which type no character.
inline constexpr unsigned WM_SYSKEYDOWN = 0x0104;
inline constexpr unsigned WM_SYSKEYUP = 0x0105;
// A character given as its Unicode code point in wParam, for characters WM_CHAR cannot carry.
inline constexpr unsigned WM_UNICHAR = 0x0109;
// A command of the system menu (the window menu of its title bar), its SC value in wParam.
inline constexpr unsigned WM_SYSCOMMAND = 0x0112;
inline constexpr unsigned WM_MOUSEMOVE = 0x0200;
inline constexpr unsigned WM_LBUTTONDOWN = 0x0201;
inline constexpr unsigned WM_LBUTTONUP = 0x0202;
inline constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
inline constexpr unsigned WM_RBUTTONDOWN = 0x0204;
inline constexpr unsigned WM_RBUTTONUP = 0x0205;
inline constexpr unsigned WM_RBUTTONDBLCLK = 0x0206;
inline constexpr unsigned WM_MBUTTONDOWN = 0x0207;
inline constexpr unsigned WM_MBUTTONUP = 0x0208;
inline constexpr unsigned WM_MBUTTONDBLCLK = 0x0209;
inline constexpr unsigned WM_MOUSEWHEEL = 0x020A;

// The desktop layer's own messages, in the range the window system leaves to applications.
// WM_FRAMEPRESS: the primary button went down on the frame of a window without caption, at the
// screen point in lParam (as make_point_param packs it); wParam is the backend's own stamp of
// the press, handed back to it unchanged. Posted by the backend, so that it keeps its place among
// the input; default_window_procedure starts the move.
inline constexpr unsigned WM_FRAMEPRESS = 0x8000;
// WM_SETCURSORSHAPE: sets the pointer over the client area; lParam points to the desktop layer's
// request (window_look.cpp). Sent to the owner thread, which alone may touch the backend's side
// of its window.
inline constexpr unsigned WM_SETCURSORSHAPE = 0x8040;

// The key and button flags in wParam of the mouse messages: the state just after the message's
// own change (a button's down message has its flag, its up message not).
inline constexpr unsigned MK_LBUTTON = 0x01;
inline constexpr unsigned MK_RBUTTON = 0x02;
inline constexpr unsigned MK_SHIFT = 0x04;
inline constexpr unsigned MK_CONTROL = 0x08;
inline constexpr unsigned MK_MBUTTON = 0x10;
// WM_MOUSEWHEEL: the high word of wParam holds the turn in these units a notch, the low word the
// flags above; lParam is 0 (the window system puts a screen point there, which nothing reads).
inline constexpr int WHEEL_DELTA = 120;

// Answers to WM_NCHITTEST ("hit test"): HTCLIENT is the client area, where the program draws;
// HTCAPTION the caption (title bar), which drags the window when pressed; HTBORDER the frame.
inline constexpr int HTNOWHERE = 0;
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;
inline constexpr int HTBORDER = 18;

// System commands ("SC"), the wParam of WM_SYSCOMMAND: minimize, close, and SC_KEYMENU ("key
// menu"), which opens the system menu as its keyboard shortcut does.
inline constexpr unsigned SC_MINIMIZE = 0xF020;
inline constexpr unsigned SC_CLOSE = 0xF060;
inline constexpr unsigned SC_KEYMENU = 0xF100;

inline constexpr unsigned VK_BACK = 0x08;
inline constexpr unsigned VK_TAB = 0x09;
inline constexpr unsigned VK_CLEAR = 0x0C;
inline constexpr unsigned VK_RETURN = 0x0D;
inline constexpr unsigned VK_SHIFT = 0x10;
inline constexpr unsigned VK_CONTROL = 0x11;
inline constexpr unsigned VK_MENU = 0x12;
inline constexpr unsigned VK_ESCAPE = 0x1B;
inline constexpr unsigned VK_SPACE = 0x20;
inline constexpr unsigned VK_PRIOR = 0x21;
inline constexpr unsigned VK_NEXT = 0x22;
inline constexpr unsigned VK_END = 0x23;
inline constexpr unsigned VK_HOME = 0x24;
inline constexpr unsigned VK_LEFT = 0x25;
inline constexpr unsigned VK_UP = 0x26;
inline constexpr unsigned VK_RIGHT = 0x27;
inline constexpr unsigned VK_DOWN = 0x28;
inline constexpr unsigned VK_INSERT = 0x2D;
inline constexpr unsigned VK_DELETE = 0x2E;
inline constexpr unsigned VK_APPS = 0x5D;
inline constexpr unsigned VK_F1 = 0x70;
inline constexpr unsigned VK_F2 = 0x71;
inline constexpr unsigned VK_F3 = 0x72;
inline constexpr unsigned VK_F4 = 0x73;
inline constexpr unsigned VK_F5 = 0x74;
inline constexpr unsigned VK_F6 = 0x75;
inline constexpr unsigned VK_F7 = 0x76;
inline constexpr unsigned VK_F8 = 0x77;
inline constexpr unsigned VK_F9 = 0x78;
inline constexpr unsigned VK_F10 = 0x79;
inline constexpr unsigned VK_F11 = 0x7A;
inline constexpr unsigned VK_F12 = 0x7B;
// The punctuation keys of a US keyboard, by their unshifted character.
inline constexpr unsigned VK_OEM_1 = 0xBA;  // ;
inline constexpr unsigned VK_OEM_PLUS = 0xBB;
inline constexpr unsigned VK_OEM_COMMA = 0xBC;
inline constexpr unsigned VK_OEM_MINUS = 0xBD;
inline constexpr unsigned VK_OEM_PERIOD = 0xBE;
inline constexpr unsigned VK_OEM_2 = 0xBF;  // /
inline constexpr unsigned VK_OEM_3 = 0xC0;  // `
inline constexpr unsigned VK_OEM_4 = 0xDB;  // [
inline constexpr unsigned VK_OEM_5 = 0xDC;  // backslash
inline constexpr unsigned VK_OEM_6 = 0xDD;  // ]
inline constexpr unsigned VK_OEM_7 = 0xDE;  // '

// lParam of mouse and hit-test messages: x in the low 16 bits, y in the high 16 bits.
constexpr long make_point_param(int x, int y) {
  return static_cast<long>((static_cast<unsigned long>(static_cast<unsigned short>(y)) << 16) |
                           static_cast<unsigned short>(x));
}

}  // namespace vesk::desktop
