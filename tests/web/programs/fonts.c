/* Text in the browser's fonts: a line in each of two families, the widths and the refusal of a
 * family the browser lacks on the console. */
#include <stdio.h>
#include <vesk/graphics.h>

int main(void) {
  if (open_graph_window(320, 100, "Fonts", 10, 10, false, false) < 0) return 1;
  select_fill(1, COLOR_RGB(255, 255, 255));
  fill_bar(0, 0, 319, 99);
  set_draw_color(COLOR_RGB(0, 0, 0));
  set_back_color(COLOR_RGB(255, 255, 255));
  if (!set_font("sans-serif", 24, FONT_REGULAR)) return 2;
  draw_text_at(10, 10, "Hamburgefonstiv");
  printf("sans width %d height %d\n", text_width("Hamburgefonstiv"), text_height("Hamburgefonstiv"));
  if (!set_font("serif", 30, FONT_BOLD | FONT_ITALIC)) return 3;
  draw_text_at(10, 50, "Hamburgefonstiv");
  printf("serif width %d height %d\n", text_width("Hamburgefonstiv"), text_height("Hamburgefonstiv"));
  printf("missing %d: %s\n", set_font("No Such Family Here", 20, FONT_REGULAR), get_error_text());
  printf("ready\n");
  fflush(stdout);
  /* The window stays until the console gets a line, for the tests to read it. */
  char line[16];
  return fgets(line, sizeof line, stdin) ? 0 : 2;
}
