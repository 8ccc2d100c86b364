/* A C program drawing through the shared library as a user's program does: a circle filled by
 * a flood fill, a rectangle, a pie and text, saved to the file named by its argument.
 *
 * Built a second time with OWN_NAMES, when it also defines, for its own use, functions named as
 * those of the library that the library itself calls. Each counts its calls; the count is
 * printed as "own calls N" at the end. The library must reach its own code whatever the program
 * defines: both builds save the same picture, and the second counts no call. */
#include <stdint.h>
#include <stdio.h>

#include "vesk/graphics.h"

static int own_calls = 0;

#ifdef OWN_NAMES
static void called(const char* name) {
  ++own_calls;
  fprintf(stderr, "the program's own %s was called\n", name);
}

void draw_line(int x1, int y1, int x2, int y2) {
  (void)x1, (void)y1, (void)x2, (void)y2;
  called("draw_line");
}
void fill_bar(int left, int top, int right, int bottom) {
  (void)left, (void)top, (void)right, (void)bottom;
  called("fill_bar");
}
void draw_ellipse(int x, int y, int x_radius, int y_radius) {
  (void)x, (void)y, (void)x_radius, (void)y_radius;
  called("draw_ellipse");
}
void set_draw_color(Color color) {
  (void)color;
  called("set_draw_color");
}
void select_fill(int pattern, Color color) {
  (void)pattern, (void)color;
  called("select_fill");
}
void reset_drawing_state(void) {
  called("reset_drawing_state");
}
uint32_t get_ticks_ms(void) {
  called("get_ticks_ms");
  return 0;
}
#endif

int main(int argc, char** argv) {
  if (argc != 2) {
    fputs("usage: own_names FILE.bmp\n", stderr);
    return 2;
  }
  if (open_graph_window(160, 120, "own names", 0, 0, false, false) < 0) {
    fprintf(stderr, "no window: %s\n", get_error_text());
    return 1;
  }
  draw_circle(40, 40, 30);
  flood_fill(40, 40, PALETTE_WHITE);
  draw_rectangle(80, 10, 150, 60);
  fill_pie_slice(115, 90, 30, 300, 25);
  draw_text_at(8, 90, "Own");
  const bool saved = save_image(argv[1], 0, 0, 159, 119, false, NULL);
  if (!saved) fprintf(stderr, "not saved: %s\n", get_error_text());
  close_graph_window(WINDOW_ALL);
  printf("own calls %d\n", own_calls);
  return saved ? 0 : 1;
}
