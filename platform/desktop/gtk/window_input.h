#pragma once

#include <gtk/gtk.h>

namespace vesk::desktop {
class GtkHostWindow;
}

namespace vesk::desktop::gtk {

// Mouse buttons, motion and the wheel over the client area become the mouse messages, with
// client coordinates; a second press within the double-click time and distance becomes the
// double-click message.
void connect_client_input(GtkHostWindow& window, GtkWidget* client);

// Keys become WM_KEYDOWN and WM_KEYUP (WM_SYSKEYDOWN and WM_SYSKEYUP with Alt), and the
// characters the window's input method composes WM_CHAR (WM_UNICHAR beyond Windows-1252); F10,
// Shift+F10, the Menu key and Alt+Space open the system menu, Alt+F4 asks to close. Losing the
// keyboard focus posts WM_KILLFOCUS.
void connect_key_input(GtkHostWindow& window, GtkWidget* toplevel);

}  // namespace vesk::desktop::gtk
