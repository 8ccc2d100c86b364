/* Two windows at their places, each filled with its own colour; then main returns 3 and the
 * windows stay on the page. */
#include <stdio.h>
#include <vesk/graphics.h>

int main(void) {
  const int first = open_graph_window(200, 100, "First", 10, 20, false, false);
  select_fill(1, COLOR_RGB(200, 0, 0));
  fill_bar(0, 0, 199, 99);
  const int second = open_graph_window(160, 120, "Second", 300, 150, false, false);
  select_fill(1, COLOR_RGB(0, 0, 200));
  fill_bar(0, 0, 159, 119);
  printf("opened %d %d\n", first, second);
  return 3;
}
