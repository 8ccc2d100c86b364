/* Opens a 640 x 480 window, waits for it to show, makes `count` (the first argument) 10-pixel
 * draw_line calls and closes the window. bench/api/count-syscalls runs it twice, with 0 and with
 * a count, and reports the difference: the system calls the drawing calls made. */
#include <stdlib.h>
#include <time.h>

#include "vesk/graphics.h"

int main(int argc, char** argv) {
  const long count = argc > 1 ? atol(argv[1]) : 100000;
  const int id = open_graph_window(640, 480, "", 0, 0, false, false);
  if (id < 0) return 1;
  /* Long enough for the window's first paints to be done before the drawing starts. */
  const struct timespec settle = {0, 200 * 1000 * 1000};
  nanosleep(&settle, NULL);
  for (long i = 0; i < count; ++i) {
    const int x = (int)(i * 7 % 600);
    const int y = (int)(i * 13 % 440);
    draw_line(x, y, x + 9, y + (int)(i % 10));
  }
  close_graph_window(id);
  return 0;
}
