// Draws the demo's plot on a window of its own, as the demo does, and saves the window's page
// to the BMP file named on the command line; prints "saved" or "failed", then waits for the
// end of its input.
#include <climits>
#include <cstdio>
#include <iostream>
#include <string>

#include "plot.h"
#include "vesk/graphics.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.bmp\n", argv[0]);
    return 2;
  }
  open_graph_window(640, 480, "Morrow", 0, 0, false, false);
  draw_morrow_plot();
  const bool saved = save_image(argv[1], 0, 0, INT_MAX, INT_MAX, false, nullptr);
  std::cout << (saved ? "saved" : "failed") << std::endl;
  std::string ignored;
  while (std::getline(std::cin, ignored)) {
  }
  close_graph_window(WINDOW_ALL);
  return 0;
}
