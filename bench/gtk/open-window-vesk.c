/* The library's side of bench/open-window-bench: opens a 640 x 480 window with
 * open_graph_window, titled (or, with --untitled, without caption). Prints the time (seconds
 * since the epoch) of the window's first draw and ends there. The draw happens on the
 * library's toolkit thread; a hook on GTK's "draw" signal, set before the window is opened,
 * sees it. */
#include <gtk/gtk.h>
#include <string.h>
#include <unistd.h>

#include "draw_time.h"
#include "vesk/graphics.h"

static gboolean on_first_draw(GSignalInvocationHint* hint, guint n_values, const GValue* values,
                              gpointer data) {
  (void)hint;
  (void)n_values;
  (void)values;
  (void)data;
  print_draw_time_and_exit();
}

int main(int argc, char** argv) {
  const bool untitled = argc > 1 && strcmp(argv[1], "--untitled") == 0;
  /* The widget class must exist for its signal to be found. */
  g_type_class_ref(GTK_TYPE_WIDGET);
  g_signal_add_emission_hook(g_signal_lookup("draw", GTK_TYPE_WIDGET), 0, on_first_draw, NULL,
                             NULL);
  open_graph_window(640, 480, untitled ? "" : "Bench", 0, 0, false, false);
  for (;;) pause();
}
