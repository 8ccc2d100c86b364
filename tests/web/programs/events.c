/* Prints every event of its window, one line each, until Escape comes up; then ends with
 * status 7. The page's tests read the lines back. */
#include <stdio.h>
#include <vesk/graphics.h>

int main(void) {
  if (open_graph_window(320, 240, "Events", 8, 8, false, false) < 0) return 1;
  select_fill(1, COLOR_RGB(255, 255, 0));
  fill_bar(0, 0, 319, 239);
  printf("ready\n");
  fflush(stdout);
  VeskEvent e;
  for (;;) {
    if (!read_event(&e, -1)) return 2;
    printf(
        "event type=%d key=%d repeat=%d char=%d x=%d y=%d button=%d clicks=%d wheel=%d mods=%d "
        "held=%d\n",
        e.type, e.key, e.repeat, e.character, e.x, e.y, e.button, e.clicks, e.wheel, e.modifiers,
        e.held_buttons);
    fflush(stdout);
    if (e.type == EVENT_KEY_UP && e.key == KEYCODE_ESCAPE) return 7;
  }
}
