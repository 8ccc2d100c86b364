/*
 * Builds a window's popup menu from GTK widgets and turns a chosen entry into a WM_SYSCOMMAND
 * message for that window. Both popup methods go through build, which puts a new menu in menu_, so
 * the entries follow the window's list as it stands at that moment. Each command item carries its
 * id as object data; the shared activation handler reads it back and posts it, leaving the command
 * itself to whoever handles the message.
 */
#include "platform/desktop/gtk/system_menu.h"

#include <string>

#include "platform/desktop/messages.h"
#include "platform/desktop/queue.h"

namespace vesk::desktop::gtk {

namespace {

constexpr const char* kCommandKey = "vesk-command";

void on_activate(GtkMenuItem* item, Window* window) {
  const auto id =
      static_cast<WParam>(GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), kCommandKey)));
  post_message(window, WM_SYSCOMMAND, id, 0);
}

void append_command(GtkMenuShell* menu, Window& window, unsigned id, const std::string& text) {
  GtkWidget* item = gtk_menu_item_new_with_label(text.c_str());
  gtk_widget_set_name(item, (kCommandNamePrefix + std::to_string(id)).c_str());
  atk_object_set_name(gtk_widget_get_accessible(item), text.c_str());
  // The id is stored in the pointer value itself, so there is nothing to allocate or free with the
  // item.
  g_object_set_data(G_OBJECT(item), kCommandKey, GUINT_TO_POINTER(id));
  connect(item, "activate", on_activate, &window);
  gtk_menu_shell_append(menu, item);
}

void append_separator(GtkMenuShell* menu) {
  GtkWidget* item = gtk_separator_menu_item_new();
  gtk_widget_set_name(item, kSeparatorName);
  gtk_menu_shell_append(menu, item);
}

}  // namespace

GtkMenu* SystemMenu::build(Window& window) {
  menu_ = adopt_widget(gtk_menu_new());
  GtkMenuShell* shell = GTK_MENU_SHELL(menu_.get());
  gtk_widget_set_name(menu_.get(), kSystemMenuName);
  atk_object_set_name(gtk_widget_get_accessible(menu_.get()), "System");
  append_command(shell, window, SC_MINIMIZE, "Minimize");
  append_command(shell, window, SC_CLOSE, "Close");
  for (const MenuEntry& entry : window.menu()) {
    if (entry.separator()) {
      append_separator(shell);
    } else {
      append_command(shell, window, entry.id, entry.text);
    }
  }
  // Popping up a menu shows the menu but not its items, so they are made visible here.
  gtk_widget_show_all(menu_.get());
  return GTK_MENU(menu_.get());
}

void SystemMenu::popup_at(Window& window, GtkWidget* anchor, GdkGravity anchor_corner,
                          const GdkEvent* trigger, bool select_first) {
  GtkMenu* menu = build(window);
  gtk_menu_popup_at_widget(menu, anchor, anchor_corner, GDK_GRAVITY_NORTH_WEST, trigger);
  // TRUE makes the selection pass over insensitive items.
  if (select_first) gtk_menu_shell_select_first(GTK_MENU_SHELL(menu), TRUE);
}

void SystemMenu::popup_at_pointer(Window& window, const GdkEvent* trigger) {
  gtk_menu_popup_at_pointer(build(window), trigger);
}

}  // namespace vesk::desktop::gtk
