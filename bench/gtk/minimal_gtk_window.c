/* The baseline of bench/open-window-bench: the least a GTK 3 program does to show an empty
 * 640 x 480 window. Prints the time (seconds since the epoch) of the window's first draw and
 * ends there.
 * With --header-bar the window has the parts of the library's titled window, as GTK makes them
 * with the icon theme: a header bar with a menu button, the title, minimize and close, over a
 * 640 x 480 drawing area, not resizable. */
#include <gtk/gtk.h>
#include <string.h>

#include "draw_time.h"

static gboolean on_draw(GtkWidget* widget, cairo_t* cr, gpointer data) {
  (void)widget;
  (void)cr;
  (void)data;
  print_draw_time_and_exit();
}

static void add_header_bar(GtkWindow* window) {
  GtkWidget* bar = gtk_header_bar_new();
  gtk_header_bar_set_title(GTK_HEADER_BAR(bar), "Bench");
  gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(bar), TRUE);
  gtk_header_bar_set_decoration_layout(GTK_HEADER_BAR(bar), ":minimize,close");
  gtk_header_bar_pack_start(
      GTK_HEADER_BAR(bar), gtk_button_new_from_icon_name("open-menu-symbolic", GTK_ICON_SIZE_MENU));
  gtk_window_set_titlebar(window, bar);
  gtk_window_set_resizable(window, FALSE);
  GtkWidget* client = gtk_drawing_area_new();
  gtk_widget_set_size_request(client, 640, 480);
  gtk_container_add(GTK_CONTAINER(window), client);
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (argc > 1 && strcmp(argv[1], "--header-bar") == 0) {
    add_header_bar(GTK_WINDOW(window));
  } else {
    gtk_window_set_default_size(GTK_WINDOW(window), 640, 480);
  }
  g_signal_connect(window, "draw", G_CALLBACK(on_draw), NULL);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
