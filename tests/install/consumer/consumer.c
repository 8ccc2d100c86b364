/* A program using the installed library, built as C and as C++: draws and saves a 32 x 20
 * picture. */
#include <stdio.h>
#include <vesk/graphics.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (open_graph_window(32, 20, "consumer", 0, 0, false, false) < 0) return 1;
  set_draw_color(14);
  draw_line(0, 0, 31, 19);
  draw_text_at(1, 1, "C");
  const bool saved = save_image(argv[1], 0, 0, 31, 19, false, NULL);
  close_graph_window(-2);
  return saved ? 0 : 1;
}
