/* A ball bouncing in a window, drawn without flicker: each frame is drawn on the page that is
 * not shown, which is then shown. Runs until the window's close button is pressed, or for the
 * number of frames given as its argument; with --save FILE it draws SAVED_FRAMES frames, saves
 * the window's picture as a BMP file and ends. */
#include <stdbool.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <vesk/graphics.h>

enum { WIDTH = 480, HEIGHT = 320, RADIUS = 18, FRAME_MS = 16, SAVED_FRAMES = 30 };

static void wait_a_frame(void) {
  struct timespec pause = {0, FRAME_MS * 1000000L};
  nanosleep(&pause, NULL);
}

int main(int argc, char** argv) {
  const bool save = argc > 2 && strcmp(argv[1], "--save") == 0;
  const long frames = save ? SAVED_FRAMES : argc > 1 ? strtol(argv[1], NULL, 10) : -1;
  if (open_graph_window(WIDTH, HEIGHT, "Bouncing ball", 100, 100, true, false) < 0) return 1;
  int x = RADIUS + 10, y = RADIUS + 40, dx = 4, dy = 3;
  for (long frame = 0; frames < 0 || frame < frames; ++frame) {
    if (close_requested()) break;
    const int hidden = 1 - get_shown_page();
    set_drawing_page(hidden);
    clear_window();
    set_draw_color(PALETTE_DARK_GRAY);
    draw_rectangle(0, 0, WIDTH - 1, HEIGHT - 1);
    set_draw_color(PALETTE_WHITE);
    draw_text_at(8, 8, "Close the window to stop.");
    set_draw_color(PALETTE_YELLOW);
    select_fill(FILL_SOLID, PALETTE_LIGHT_RED);
    fill_ellipse(x, y, RADIUS, RADIUS);
    set_shown_page(hidden);

    x += dx;
    y += dy;
    if (x - RADIUS <= 0 || x + RADIUS >= WIDTH - 1) dx = -dx;
    if (y - RADIUS <= 0 || y + RADIUS >= HEIGHT - 1) dy = -dy;
    wait_a_frame();
  }
  /* The ball's place depends on the frame count alone, so the saved picture is always the same. */
  const bool saved = !save || save_image(argv[2], 0, 0, WIDTH - 1, HEIGHT - 1, false, NULL);
  close_graph_window(WINDOW_ALL);
  return saved ? 0 : 1;
}
