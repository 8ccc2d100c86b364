/* A window with a picture every pixel of which the tests can check (saved, printed); its menu
 * works while it reads keys, until q. */
#include <stdio.h>
#include <vesk/graphics.h>

int main(void) {
  if (open_graph_window(200, 150, "Picture", 10, 10, false, false) < 0) return 1;
  select_fill(1, COLOR_RGB(250, 250, 250));
  fill_bar(0, 0, 199, 149);
  select_fill(1, COLOR_RGB(200, 0, 0));
  fill_bar(0, 0, 99, 74);
  select_fill(1, COLOR_RGB(0, 0, 200));
  fill_bar(100, 75, 199, 149);
  for (int i = 0; i < 150; ++i) put_pixel(i, i, COLOR_RGB(i, 255 - i, (i * 7) & 255));
  printf("ready\n");
  fflush(stdout);
  while (read_key() != 'q') {
  }
  return 0;
}
