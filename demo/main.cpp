// Morrow: opens the plot's window, draws it, and waits for a key in the console.
#include "console_wait.h"
#include "plot.h"

int main() {
  // The id is not used and a failed open is not checked, by design: the first drawing call then
  // reports that there is no current window and ends the program.
  open_graph_window(640, 480, "Morrow", 0, 0, false, true);
  draw_morrow_plot();
  wait_for_key();
  close_graph_window(WINDOW_ALL);
  return 0;
}
