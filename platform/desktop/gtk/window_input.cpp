#include "platform/desktop/gtk/window_input.h"

#include <cmath>

#include "platform/desktop/gtk/gtk_window.h"
#include "platform/desktop/gtk/key_translation.h"
#include "platform/desktop/messages.h"
#include "platform/desktop/queue.h"
#include "platform/desktop/windows_1252.h"

namespace vesk::desktop::gtk {

namespace {

struct ButtonMessages {
  unsigned down = 0;
  unsigned up = 0;
  unsigned double_click = 0;
  WParam flag = 0;
};

ButtonMessages button_messages(guint button) {
  switch (button) {
    case GDK_BUTTON_PRIMARY:
      return {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, MK_LBUTTON};
    case GDK_BUTTON_SECONDARY:
      return {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, MK_RBUTTON};
    case GDK_BUTTON_MIDDLE:
      return {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, MK_MBUTTON};
    default:
      return {};
  }
}

// The flags of the modifier and button state before the event.
WParam mouse_flags(guint state) {
  WParam flags = 0;
  if (state & GDK_BUTTON1_MASK) flags |= MK_LBUTTON;
  if (state & GDK_BUTTON3_MASK) flags |= MK_RBUTTON;
  if (state & GDK_BUTTON2_MASK) flags |= MK_MBUTTON;
  if (state & GDK_SHIFT_MASK) flags |= MK_SHIFT;
  if (state & GDK_CONTROL_MASK) flags |= MK_CONTROL;
  return flags;
}

Point client_point(double x, double y) {
  return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
}

bool in_client(const Window& window, Point p) {
  return p.x >= 0 && p.y >= 0 && p.x < window.params().width && p.y < window.params().height;
}

LParam point_param(Point p) {
  return make_point_param(p.x, p.y);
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
  const ButtonMessages messages = button_messages(event->button);
  if (messages.down == 0) return TRUE;
  const Point at = client_point(event->x, event->y);
  const bool double_click =
      self->clicks().press(event->button, event->time, at, double_click_limits(widget));
  post_message(&self->window(), double_click ? messages.double_click : messages.down,
               mouse_flags(event->state) | messages.flag, point_param(at));
  return TRUE;
}

gboolean on_button_release(GtkWidget*, GdkEventButton* event, GtkHostWindow* self) {
  const ButtonMessages messages = button_messages(event->button);
  const Point at = client_point(event->x, event->y);
  // Released outside the client area, the button belongs to whatever is there.
  if (messages.up == 0 || !in_client(self->window(), at)) return TRUE;
  post_message(&self->window(), messages.up, mouse_flags(event->state) & ~messages.flag,
               point_param(at));
  return TRUE;
}

// A move to a new client point; the toolkit's moves within one pixel are no move.
void pointer_moved(GtkHostWindow& self, double x, double y, guint state) {
  const Point at = client_point(x, y);
  if (!in_client(self.window(), at) || self.last_pointer() == at) return;
  self.last_pointer() = at;
  post_message(&self.window(), WM_MOUSEMOVE, mouse_flags(state), point_param(at));
}

gboolean on_motion(GtkWidget*, GdkEventMotion* event, GtkHostWindow* self) {
  pointer_moved(*self, event->x, event->y, event->state);
  return TRUE;
}

// Entering is a move too: the toolkit may give no motion for the move that crossed into the
// client area (the first one over a window that was mapped under the pointer).
gboolean on_enter(GtkWidget*, GdkEventCrossing* event, GtkHostWindow* self) {
  pointer_moved(*self, event->x, event->y, event->state);
  return FALSE;
}

gboolean on_leave(GtkWidget*, GdkEventCrossing*, GtkHostWindow* self) {
  self->last_pointer().reset();
  return FALSE;
}

gboolean on_scroll(GtkWidget*, GdkEventScroll* event, GtkHostWindow* self) {
  int delta = 0;
  if (event->direction == GDK_SCROLL_UP) delta = WHEEL_DELTA;
  if (event->direction == GDK_SCROLL_DOWN) delta = -WHEEL_DELTA;
  if (delta == 0) return TRUE;
  // The wheel message carries the turn in the high word of wParam beside the flags, and no
  // point: the events take the last client position.
  const WParam wparam =
      (static_cast<WParam>(static_cast<std::uint16_t>(delta)) << 16) | mouse_flags(event->state);
  post_message(&self->window(), WM_MOUSEWHEEL, wparam, 0);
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

// A character the input method finished: one message for each, in Windows-1252 where it has the
// character, else as its code point.
void on_commit(GtkIMContext*, const gchar* text, GtkHostWindow* self) {
  for (const gchar* p = text; p != nullptr && *p != '\0'; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    if (const auto byte = to_windows_1252(c)) {
      post_message(&self->window(), WM_CHAR, *byte, 1);
    } else {
      post_message(&self->window(), WM_UNICHAR, c, 1);
    }
  }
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
  const unsigned vk = key_code(event);
  const std::size_t code = event->hardware_keycode % 256;
  const bool was_down = self->keys_down().test(code);
  const auto param = static_cast<LParam>(key_param(was_down, false));
  if (vk != 0) {
    self->keys_down().set(code);
    post_message(&self->window(), system_key ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, param);
  }
  if (system_key) {
    if (event->keyval == GDK_KEY_F4) post_message(&self->window(), WM_SYSCOMMAND, SC_CLOSE, 0);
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
    post_message(&self->window(), WM_CHAR, *c, 1);
  return TRUE;
}

gboolean on_key_release(GtkWidget*, GdkEventKey* event, GtkHostWindow* self) {
  const guint state = event->state & gtk_accelerator_get_default_mod_mask();
  const bool alt = (state & GDK_MOD1_MASK) != 0;
  const bool control = (state & GDK_CONTROL_MASK) != 0;
  if (!control) gtk_im_context_filter_keypress(self->input_method(), event);
  const std::size_t code = event->hardware_keycode % 256;
  // Only keys whose press reached the window are released to it.
  if (!self->keys_down().test(code)) return TRUE;
  self->keys_down().reset(code);
  const unsigned vk = key_code(event);
  if (vk != 0) {
    post_message(&self->window(), is_system_key(event, alt, control) ? WM_SYSKEYUP : WM_KEYUP, vk,
                 static_cast<LParam>(key_param(true, true)));
  }
  return TRUE;
}

gboolean on_focus_in(GtkWidget*, GdkEvent*, GtkHostWindow* self) {
  gtk_im_context_focus_in(self->input_method());
  return FALSE;
}

gboolean on_focus_out(GtkWidget*, GdkEvent*, GtkHostWindow* self) {
  // Keys released while another window has the focus are never seen: the window counts them
  // all as up.
  self->keys_down().reset();
  gtk_im_context_focus_out(self->input_method());
  post_message(&self->window(), WM_KILLFOCUS, 0, 0);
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
