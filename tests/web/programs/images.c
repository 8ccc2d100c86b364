/* load_image of pictures beside the page over a known background, and the errors of bad ones. */
#include <stdio.h>
#include <vesk/graphics.h>

int main(void) {
  if (open_graph_window(120, 90, "Images", 10, 10, false, false) < 0) return 1;
  select_fill(1, COLOR_RGB(10, 200, 30));
  fill_bar(0, 0, 119, 89);
  if (!load_image("picture.png", 5, 7)) printf("error: %s\n", get_error_text());
  if (!load_image("picture.bmp", 60, 7)) printf("error: %s\n", get_error_text());
  const char* bad[] = {"missing.png", "not-a-picture.png", "cut-short.png", "no/such/folder/a.png"};
  for (int i = 0; i < 4; ++i) printf("%s: %d %s\n", bad[i], load_image(bad[i], 0, 0), get_error_text());
  printf("save: %d %s\n", save_image("no/such/folder/a.bmp", 0, 0, 10, 10, false, NULL),
         get_error_text());
  printf("ready\n");
  fflush(stdout);
  /* The window stays until the console gets a line, for the tests to read it. */
  char line[16];
  return fgets(line, sizeof line, stdin) ? 0 : 2;
}
