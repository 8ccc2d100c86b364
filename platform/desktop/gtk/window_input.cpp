#include "platform/desktop/gtk/window_input.h"

#include <cmath>

#include "platform/desktop/gtk/gtk_window.h"
#include "platform/desktop/gtk/key_translation.h"

namespace vesk::desktop::gtk {

namespace {

unsigned button_of(guint button) {
  switch (button) {
    case GDK_BUTTON_PRIMARY:
      return kLeftButton;
    case GDK_BUTTON_SECONDARY:
      return kRightButton;
    case GDK_BUTTON_MIDDLE:
      return kMiddleButton;
    default:
      return 0;
  }
}

// The buttons and modifiers held before the event.
Held held_of(guint state) {
  Held held;
  if (state & GDK_BUTTON1_MASK) held.buttons |= kLeftButton;
  if (state & GDK_BUTTON3_MASK) held.buttons |= kRightButton;
  if (state & GDK_BUTTON2_MASK) held.buttons |= kMiddleButton;
  if (state & GDK_SHIFT_MASK) held.modifiers |= kShiftKey;
  if (state & GDK_CONTROL_MASK) held.modifiers |= kControlKey;
  return held;
}

Point client_point(double x, double y) {
  return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
}

ClickTracker::Limits double_click_limits(GtkWidget* widget) {
  gint time = 400;
  gint distance = 5;
  g_object_get(gtk_widget_get_settings(widget), "gtk-double-click-time", &time,
               "gtk-double-click-distance", &distance, nullptr);
  return {static_cast<std::uint32_t>(time), distance};
}

gboolean on_button_press(GtkWidget* widget, GdkEventButton* event, GtkHostWindow* self) {
  // GDK's own double and triple press events come on top of the plain presses; the tracker
  // decides instead, so that a double click replaces the second press.
  if (event->type != GDK_BUTTON_PRESS) return TRUE;
  const unsigned button = button_of(event->button);
  if (button == 0) return TRUE;
  const Point at = client_point(event->x, event->y);
  const bool double_click =
      self->clicks().press(event->button, event->time, at, double_click_limits(widget));
  self->input().button_pressed(button, at, held_of(event->state), double_click);
  return TRUE;
}

gboolean on_button_release(GtkWidget*, GdkEventButton* event, GtkHostWindow* self) {
  if (const unsigned button = button_of(event->button))
    self->input().button_released(button, client_point(event->x, event->y), held_of(event->state));
  return TRUE;
}

gboolean on_motion(GtkWidget*, GdkEventMotion* event, GtkHostWindow* self) {
  self->input().pointer_moved(client_point(event->x, event->y), held_of(event->state));
  return TRUE;
}

// Entering is a move too: the toolkit may give no motion for the move that crossed into the
// client area (the first one over a window that was mapped under the pointer).
gboolean on_enter(GtkWidget*, GdkEventCrossing* event, GtkHostWindow* self) {
  self->input().pointer_moved(client_point(event->x, event->y), held_of(event->state));
  return FALSE;
}

gboolean on_leave(GtkWidget*, GdkEventCrossing*, GtkHostWindow* self) {
  self->input().pointer_left();
  return FALSE;
}

gboolean on_scroll(GtkWidget*, GdkEventScroll* event, GtkHostWindow* self) {
  if (event->direction == GDK_SCROLL_UP) self->input().wheel_turned(1, held_of(event->state));
  if (event->direction == GDK_SCROLL_DOWN) self->input().wheel_turned(-1, held_of(event->state));
  return TRUE;
}

bool is_alt_key(guint keyval) {
  return keyval == GDK_KEY_Alt_L || keyval == GDK_KEY_Alt_R || keyval == GDK_KEY_Meta_L ||
         keyval == GDK_KEY_Meta_R;
}

unsigned key_code(const GdkEventKey* event) {
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
  guint base = 0;
  gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode, GdkModifierType(0),
                                      event->group, &base, nullptr, nullptr, nullptr);
  return virtual_key(event->keyval, base, event->hardware_keycode);
}

// Alt and the keys pressed with it (not Ctrl+Alt, which is AltGr on many layouts) are the window
// system's keys: they come as WM_SYSKEYDOWN and WM_SYSKEYUP and type nothing.
bool is_system_key(const GdkEventKey* event, bool alt, bool control) {
  return (alt && !control) || is_alt_key(event->keyval);
}

// The characters the input method finished.
void on_commit(GtkIMContext*, const gchar* text, GtkHostWindow* self) {
  for (const gchar* p = text; p != nullptr && *p != '\0'; p = g_utf8_next_char(p))
    self->input().typed(g_utf8_get_char(p));
}

gboolean on_key_press(GtkWidget*, GdkEventKey* event, GtkHostWindow* self) {
  const guint state = event->state & gtk_accelerator_get_default_mod_mask();
  const bool alt = (state & GDK_MOD1_MASK) != 0;
  const bool control = (state & GDK_CONTROL_MASK) != 0;
  if (!control && (event->keyval == GDK_KEY_F10 || event->keyval == GDK_KEY_Menu ||
                   (alt && event->keyval == GDK_KEY_space))) {
    self->open_system_menu(reinterpret_cast<const GdkEvent*>(event));
    return TRUE;
  }
  const bool system_key = is_system_key(event, alt, control);
  self->input().key_down(key_code(event), system_key);
  if (system_key) {
    if (event->keyval == GDK_KEY_F4) self->input().close_keystroke();
    return TRUE;
  }
  // The input method composes characters (dead keys, Compose, other scripts); it never sees
  // Ctrl combinations, which give the program their control codes rather than start the input
  // method's own commands (Ctrl+Shift+U's hexadecimal entry).
  if (control) {
    gtk_im_context_reset(self->input_method());
  } else {
    if (gtk_im_context_filter_keypress(self->input_method(), event)) return TRUE;
  }
  if (auto c = key_character(event->keyval, gdk_keyval_to_unicode(event->keyval), control))
    self->input().typed_byte(*c);
  return TRUE;
}

gboolean on_key_release(GtkWidget*, GdkEventKey* event, GtkHostWindow* self) {
  const guint state = event->state & gtk_accelerator_get_default_mod_mask();
  const bool alt = (state & GDK_MOD1_MASK) != 0;
  const bool control = (state & GDK_CONTROL_MASK) != 0;
  if (!control) gtk_im_context_filter_keypress(self->input_method(), event);
  self->input().key_up(key_code(event), is_system_key(event, alt, control));
  return TRUE;
}

gboolean on_focus_in(GtkWidget*, GdkEvent*, GtkHostWindow* self) {
  gtk_im_context_focus_in(self->input_method());
  return FALSE;
}

gboolean on_focus_out(GtkWidget*, GdkEvent*, GtkHostWindow* self) {
  gtk_im_context_focus_out(self->input_method());
  self->input().focus_lost();
  return FALSE;
}

}  // namespace

void connect_client_input(GtkHostWindow& window, GtkWidget* client) {
  gtk_widget_add_events(client, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                    GDK_BUTTON_RELEASE_MASK | GDK_SCROLL_MASK |
                                    GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
  connect(client, "button-press-event", on_button_press, &window);
  connect(client, "button-release-event", on_button_release, &window);
  connect(client, "motion-notify-event", on_motion, &window);
  connect(client, "enter-notify-event", on_enter, &window);
  connect(client, "leave-notify-event", on_leave, &window);
  connect(client, "scroll-event", on_scroll, &window);
}

void connect_key_input(GtkHostWindow& window, GtkWidget* toplevel) {
  connect(toplevel, "key-press-event", on_key_press, &window);
  connect(toplevel, "key-release-event", on_key_release, &window);
  connect(toplevel, "focus-in-event", on_focus_in, &window);
  connect(toplevel, "focus-out-event", on_focus_out, &window);
  connect(window.input_method(), "commit", on_commit, &window);
}

}  // namespace vesk::desktop::gtk
