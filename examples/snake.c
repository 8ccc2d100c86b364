/* Snake: steered with the arrow keys or W, A, S and D, at a steady 60 frames a second, drawn
 * without flicker.
 *
 * The snake steps one cell every few frames. At each step it turns toward an arrow key held
 * across its way, so holding two arrows at once (Up and Right, say) sends it up a staircase.
 * Keys are asked for as held (key_is_down), not read as typed, so a turn never waits behind
 * earlier keys. Each frame is drawn on the page that is not shown, which is then shown, and
 * wait_frame keeps the frames on a steady grid. Eating the red food makes the snake longer;
 * running into a wall or itself ends the round, and Space starts the next. Escape or the close
 * button ends the program, as does the number of frames given as its argument. With --save FILE
 * it plays SAVED_FRAMES frames (nobody steering), saves the window's picture as a BMP file and
 * ends. */
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vesk/graphics.h>

enum { CELL = 20, COLUMNS = 32, ROWS = 23, TOP = 20, FRAMES_PER_STEP = 6, SAVED_FRAMES = 60 };
enum { MAX_LENGTH = COLUMNS * ROWS };

typedef struct {
  int x, y;
} Cell;

static Cell body[MAX_LENGTH]; /* body[0] is the head */
static int length;
static int dx, dy;
static Cell food;
static bool over;
static int eaten;

static bool on_snake(Cell c) {
  for (int i = 0; i < length; ++i)
    if (body[i].x == c.x && body[i].y == c.y) return true;
  return false;
}

static void place_food(void) {
  do {
    food.x = rand() % COLUMNS;
    food.y = rand() % ROWS;
  } while (on_snake(food));
}

static void start_round(void) {
  length = 4;
  for (int i = 0; i < length; ++i) body[i] = (Cell){COLUMNS / 2 - i, ROWS / 2};
  dx = 1;
  dy = 0;
  over = false;
  eaten = 0;
  place_food();
}

/* An arrow key or its letter is held; a letter names its key in either case. */
static bool held(int arrow, int letter) {
  return key_is_down(arrow) || key_is_down(letter);
}

/* Turns toward an arrow held across the way the snake goes; straight on otherwise. */
static void steer(void) {
  const bool up = held(KEYCODE_UP, 'w'), down = held(KEYCODE_DOWN, 's');
  const bool left = held(KEYCODE_LEFT, 'a'), right = held(KEYCODE_RIGHT, 'd');
  if (dx != 0) {
    if (up != down) {
      dy = up ? -1 : 1;
      dx = 0;
    }
  } else if (left != right) {
    dx = left ? -1 : 1;
    dy = 0;
  }
}

static void step(void) {
  steer();
  const Cell head = {body[0].x + dx, body[0].y + dy};
  if (head.x < 0 || head.y < 0 || head.x >= COLUMNS || head.y >= ROWS) {
    over = true;
    return;
  }
  const bool grows = head.x == food.x && head.y == food.y;
  /* The tail moves away as the head comes in, unless the snake grows. */
  const int kept = grows ? length : length - 1;
  for (int i = 0; i < kept; ++i) {
    if (body[i].x == head.x && body[i].y == head.y) {
      over = true;
      return;
    }
  }
  for (int i = kept; i > 0; --i) body[i] = body[i - 1];
  body[0] = head;
  if (grows) {
    ++length;
    ++eaten;
    if (length < MAX_LENGTH) place_food();
  }
}

static void fill_cell(Cell c, Color colour) {
  select_fill(FILL_SOLID, colour);
  fill_bar(c.x * CELL + 1, TOP + c.y * CELL + 1, c.x * CELL + CELL - 2,
           TOP + c.y * CELL + CELL - 2);
}

static void draw_frame(void) {
  const int hidden = 1 - get_shown_page();
  set_drawing_page(hidden);
  clear_window();
  char line[96];
  snprintf(line, sizeof line, "Eaten: %d   Arrows steer (hold two to go diagonally), Esc quits.",
           eaten);
  set_draw_color(PALETTE_WHITE);
  draw_text_at(4, 2, line);
  set_draw_color(PALETTE_DARK_GRAY);
  draw_rectangle(0, TOP - 1, COLUMNS * CELL - 1, TOP + ROWS * CELL);
  fill_cell(food, PALETTE_LIGHT_RED);
  for (int i = length - 1; i >= 0; --i)
    fill_cell(body[i], i == 0 ? PALETTE_YELLOW : PALETTE_LIGHT_GREEN);
  if (over) {
    set_draw_color(PALETTE_WHITE);
    set_text_align(ALIGN_CENTER, ALIGN_TOP);
    draw_text_at(COLUMNS * CELL / 2, TOP + ROWS * CELL / 2, "Game over: Space plays again.");
    set_text_align(ALIGN_LEFT, ALIGN_TOP);
  }
  set_shown_page(hidden);
}

int main(int argc, char** argv) {
  const bool save = argc > 2 && strcmp(argv[1], "--save") == 0;
  const long frames = save ? SAVED_FRAMES : argc > 1 ? strtol(argv[1], NULL, 10) : -1;
  if (frames < 0 && is_headless()) {
    /* Nobody could steer: windows live in memory only. */
    fputs("snake: no display, nothing to play on\n", stderr);
    return 0;
  }
  if (open_graph_window(COLUMNS * CELL, TOP + ROWS * CELL + 1, "Snake", 100, 100, true, false) < 0)
    return 1;
  srand(12345);
  start_round();
  bool running = true;
  for (long frame = 0; running && (frames < 0 || frame < frames); ++frame) {
    /* Keys typed, the close button: whatever came since the last frame, without waiting. */
    VeskEvent event;
    while (read_event(&event, 0)) {
      if (event.type == EVENT_CLOSE ||
          (event.type == EVENT_KEY_DOWN && event.key == KEYCODE_ESCAPE))
        running = false;
      if (over && event.type == EVENT_KEY_DOWN && event.key == KEYCODE_SPACE) start_round();
    }
    if (!over && frame % FRAMES_PER_STEP == 0) step();
    draw_frame();
    wait_frame(60);
  }
  /* The food's places come from a fixed seed and the steps from the frame count: unsteered, the
   * saved picture is always the same. */
  const bool saved =
      !save || save_image(argv[2], 0, 0, COLUMNS * CELL - 1, TOP + ROWS * CELL, false, NULL);
  close_graph_window(WINDOW_ALL);
  return saved ? 0 : 1;
}
