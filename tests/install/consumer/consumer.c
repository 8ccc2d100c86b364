/* A program using the installed library, built as C and as C++: draws and saves a 32 x 20
 * picture, and checks that COLOR_RGB works as a constant and matches what get_pixel reads. */
#include <stdio.h>
#include <vesk/graphics.h>

/* A constant expression: a static initializer and a case label. */
static const Color kMarker = COLOR_RGB(0x12, 0x34, 0x56);

static int check_colors(void) {
  put_pixel(31, 0, kMarker);
  if (kMarker != 0x563412 || get_pixel(31, 0) != kMarker) return 0;
  switch (get_pixel(31, 0)) {
    case COLOR_RGB(0x12, 0x34, 0x56):
      return 1;
    default:
      return 0;
  }
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (open_graph_window(32, 20, "consumer", 0, 0, false, false) < 0) return 1;
  set_draw_color(14);
  draw_line(0, 0, 31, 19);
  draw_text_at(1, 1, "C");
  if (!check_colors()) {
    fprintf(stderr, "consumer: COLOR_RGB and get_pixel disagree\n");
    return 3;
  }
  const bool saved = save_image(argv[1], 0, 0, 31, 19, false, NULL);
  close_graph_window(-2);
  return saved ? 0 : 1;
}
