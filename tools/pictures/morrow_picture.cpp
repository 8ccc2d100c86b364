// The Morrow window's picture: the demo's window and plot in memory, as the demo and its golden
// test (tests/demo/golden/morrow.bmp) draw them, saved as the BMP file after --save.
#include <cstdio>
#include <cstring>

#include "plot.h"
#include "vesk/graphics.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "--save") != 0) {
    std::fprintf(stderr, "usage: %s --save FILE.bmp\n", argv[0]);
    return 2;
  }
  if (open_graph_window(640, 480, "Morrow", 0, 0, false, true) < 0) return 1;
  draw_morrow_plot();
  const bool saved = save_image(argv[2], 0, 0, 639, 479, false, nullptr);
  close_graph_window(WINDOW_ALL);
  return saved ? 0 : 1;
}
