/* One of each shape and fill, with their names. Waits until the window's close button is
 * pressed, unless started with the argument --no-wait; with --save FILE it saves the window's
 * picture as a BMP file and ends instead. */
#include <string.h>
#include <time.h>
#include <vesk/graphics.h>

/* Leaves the drawing colour white, so a shape drawn after a label has to set its own colour first.
   With the centred alignment set in main, x is the middle of the text, not its left edge. */
static void label(int x, int y, const char* text) {
  set_draw_color(PALETTE_WHITE);
  draw_text_at(x, y, text);
}

int main(int argc, char** argv) {
  if (open_graph_window(640, 400, "Shapes", 80, 80, false, false) < 0) return 1;
  set_text_align(ALIGN_CENTER, ALIGN_TOP); /* labels centred under their shapes */

  set_draw_color(PALETTE_YELLOW);
  draw_rectangle(20, 20, 140, 110);
  label(80, 120, "rectangle");

  set_draw_color(PALETTE_LIGHT_CYAN);
  draw_circle(240, 65, 45);
  label(240, 120, "circle");

  set_draw_color(PALETTE_LIGHT_GREEN);
  draw_ellipse(400, 65, 70, 35);
  label(400, 120, "ellipse");

  set_draw_color(PALETTE_LIGHT_MAGENTA);
  draw_arc(560, 75, 20, 160, 50);
  label(560, 120, "arc");

  set_draw_color(PALETTE_WHITE);
  select_fill(FILL_SOLID, PALETTE_RED);
  fill_ellipse(80, 220, 55, 35);
  label(80, 265, "fill_ellipse");

  select_fill(FILL_DIAGONAL_GRID, PALETTE_GREEN);
  fill_pie_slice(240, 225, 30, 300, 45);
  label(240, 280, "fill_pie_slice");

  /* Ten x, y pairs; the count given to fill_polygon is points, not array elements. */
  static const int star[] = {400, 170, 414, 208, 455, 208, 422, 232, 434, 272,
                             400, 248, 366, 272, 378, 232, 345, 208, 386, 208};
  select_fill(FILL_SOLID, PALETTE_LIGHT_BLUE);
  fill_polygon(10, star);
  label(400, 280, "fill_polygon");

  static const unsigned char checks[8] = {0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33};
  set_fill_pattern(checks, PALETTE_OLIVE);
  static const int triangle[] = {510, 260, 610, 260, 560, 175};
  fill_polygon(3, triangle);
  label(560, 280, "set_fill_pattern");

  set_line_style(LINE_DASH_DOT, 0, 1);
  set_draw_color(PALETTE_LIGHT_GRAY);
  draw_line(20, 310, 300, 310);
  set_line_style(LINE_SOLID, 0, 5);
  draw_line(20, 330, 300, 330);
  /* Line style stays in force until changed, so width 1 is restored here or the circle and chord
     below would be drawn 5 wide. */
  set_line_style(LINE_SOLID, 0, 1);
  label(160, 340, "set_line_style");

  set_draw_color(PALETTE_LIGHT_RED);
  draw_circle(430, 340, 30);
  draw_line(400, 340, 460, 340);
  select_fill(FILL_SOLID, PALETTE_CYAN);
  /* The border colour must match the circle and its chord. The seed lies 10 pixels above the chord
     at y 340, inside the radius of 30, so only the upper half fills. */
  flood_fill(430, 330, PALETTE_LIGHT_RED);
  label(430, 375, "flood_fill");

  /* The remainder keeps y within 320 to 359: i = 6 gives 356, while i = 7 gives 49 % 40 = 9, so y
     wraps to 329. */
  for (int i = 0; i < 40; ++i) put_pixel(520 + i, 320 + (i * i) % 40, PALETTE_YELLOW);
  label(540, 375, "put_pixel");

  /* Without a file name after it, --save matches neither test and the program waits for the close
     button. */
  if (argc > 2 && strcmp(argv[1], "--save") == 0) {
    const bool saved = save_image(argv[2], 0, 0, 639, 399, false, NULL);
    close_graph_window(WINDOW_ALL);
    return saved ? 0 : 1;
  }
  if (argc > 1 && strcmp(argv[1], "--no-wait") == 0) {
    close_graph_window(WINDOW_ALL);
    return 0;
  }
  /* Sleeping 50 ms between checks keeps the wait from spinning the processor. */
  while (!close_requested()) {
    struct timespec pause = {0, 50 * 1000000L};
    nanosleep(&pause, NULL);
  }
  close_graph_window(WINDOW_ALL);
  return 0;
}
