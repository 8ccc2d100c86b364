/* Scribble: draws where the user clicks and writes what the user types.
 *
 * A left click puts a yellow cross where it lands and starts a line of green text beside it; a
 * right click draws a cyan line from the last click to where it lands. Typed characters are written
 * on the current line, Backspace takes one back, Enter starts a new line below, Escape ends the
 * program (so does the window's close button).
 *
 * The program polls: it takes whatever clicks and keys are queued, draws in answer, and rests a
 * little when there was nothing. The drawing happens here, on the program's thread; a click
 * handler would run on the window's own thread, where drawing is not allowed.
 *
 * With --save FILE the program saves the window's picture as it opens (a BMP file) and ends. */
#define _POSIX_C_SOURCE 199309L

#include <stdbool.h>
#include <string.h>
#include <time.h>
#include <vesk/graphics.h>

enum { WIDTH = 640, HEIGHT = 480, LINE_HEIGHT = 16, MAX_TEXT = 200 };
enum { CHAR_BACKSPACE = 8, CHAR_ENTER = 13, CHAR_ESCAPE = 27 };

/* Where the text being typed goes, and what has been typed on that line. */
static int text_x = 10, text_y = 30;
static char text[MAX_TEXT + 1];
static size_t text_length;
static int last_x = WIDTH / 2, last_y = HEIGHT / 2;

static void rest(void) {
  const struct timespec ten_ms = {0, 10 * 1000 * 1000};
  nanosleep(&ten_ms, NULL);
}

static void draw_cross(int x, int y) {
  set_draw_color(PALETTE_YELLOW);
  draw_line(x - 4, y, x + 4, y);
  draw_line(x, y - 4, x, y + 4);
}

static void start_line(int x, int y) {
  text_x = x;
  text_y = y;
  text_length = 0;
  text[0] = '\0';
}

/* Clears the line's old text and writes it again: a proportional font gives no character a
 * fixed place, so the line is drawn whole. */
static void write_line(void) {
  select_fill(FILL_BACKGROUND, PALETTE_BLACK);
  fill_bar(text_x, text_y, WIDTH - 1, text_y + LINE_HEIGHT - 1);
  set_draw_color(PALETTE_LIGHT_GREEN);
  draw_text_at(text_x, text_y, text);
}

static void take_clicks(void) {
  int x, y;
  while (read_click(CLICK_LEFT_DOWN, &x, &y)) {
    draw_cross(x, y);
    start_line(x + 8, y - LINE_HEIGHT / 2);
    last_x = x;
    last_y = y;
  }
  while (read_click(CLICK_RIGHT_DOWN, &x, &y)) {
    set_draw_color(PALETTE_LIGHT_CYAN);
    draw_line(last_x, last_y, x, y);
    last_x = x;
    last_y = y;
  }
}

/* False once the user asked to stop. */
static bool take_keys(void) {
  while (key_waiting()) {
    const int key = read_key();
    if (key < 0 || key == CHAR_ESCAPE) return false;
    if (key == 0) {
      read_key(); /* a special key's code: no use here */
    } else if (key == CHAR_ENTER) {
      start_line(text_x, text_y + LINE_HEIGHT);
    } else if (key == CHAR_BACKSPACE) {
      if (text_length > 0) text[--text_length] = '\0';
      write_line();
    } else if (key >= 32 && key != 127 && text_length < MAX_TEXT) {
      text[text_length++] = (char)key;
      text[text_length] = '\0';
      write_line();
    }
  }
  return true;
}

int main(int argc, char** argv) {
  if (open_graph_window(WIDTH, HEIGHT, "Scribble", 100, 100, false, true) < 0) return 1;
  set_draw_color(PALETTE_LIGHT_GRAY);
  draw_text_at(10, 4, "Left click: draw and write there. Right click: line. Esc: quit.");
  if (argc > 2 && strcmp(argv[1], "--save") == 0) {
    const bool saved = save_image(argv[2], 0, 0, WIDTH - 1, HEIGHT - 1, false, NULL);
    close_graph_window(WINDOW_ALL);
    return saved ? 0 : 1;
  }
  /* Every click counts, not only the latest of each kind. */
  keep_clicks(CLICK_LEFT_DOWN, true);
  keep_clicks(CLICK_RIGHT_DOWN, true);

  bool running = true;
  while (running) {
    take_clicks();
    running = take_keys();
    if (running && !key_waiting()) rest();
  }
  close_graph_window(WINDOW_ALL);
  return 0;
}
