/* A window whose close box ends the program; until then it waits, reading keys. */
#include <stdio.h>
#include <vesk/graphics.h>

int main(void) {
  if (open_graph_window(240, 160, "Close me", 40, 40, false, true) < 0) return 1;
  printf("ready\n");
  fflush(stdout);
  for (;;) read_key();
}
