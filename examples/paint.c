/* Paint: strokes follow the mouse while the left button is held.
 *
 * The program reads one ordered stream of events, so it knows whether a move came before or
 * after a release: a stroke starts where the button went down, follows every move made with the
 * button held and ends where it came up, and two strokes are never joined. Keys 1 to 9 pick the
 * colour, Shift with a digit a wide pen, c clears, s saves the picture as paint.bmp in the
 * current folder, Ctrl+C copies the picture to the desktop's clipboard (paste it into a document
 * or a chat), Ctrl+V writes the clipboard's text where the last stroke ended, Escape or the
 * close button ends the program. The pointer is a crosshair over the picture, and the title
 * says what the last copy did.
 *
 * Without a display the window lives in memory, where nothing can be drawn by hand: the first
 * wait for an event returns false at once and the program ends. With --save FILE the program
 * saves the window's picture as it opens (a BMP file) and ends. */
#include <limits.h>
#include <stdbool.h>
#include <stdio.h>
#include <string.h>
#include <vesk/graphics.h>

enum { WIDTH = 640, HEIGHT = 480, BAR = 20 };

static Color colour = PALETTE_WHITE;
static int pen = 1;

/* The help line and the swatch of the colour in use, in the bar along the top. */
static void draw_bar(const char* note) {
  set_view_area(0, 0, WIDTH, BAR, 1);
  select_fill(FILL_SOLID, PALETTE_DARK_GRAY);
  fill_bar(0, 0, WIDTH - 1, BAR - 1);
  select_fill(FILL_SOLID, colour);
  fill_bar(4, 4, 15, 15);
  set_back_color(PALETTE_DARK_GRAY);
  set_draw_color(PALETTE_WHITE);
  draw_text_at(24, 2, note);
  set_back_color(PALETTE_BLACK);
  /* Strokes never cover the bar. */
  set_view_area(0, BAR, WIDTH, HEIGHT, 1);
  set_line_style(LINE_SOLID, 0, pen);
  set_draw_color(colour);
}

int main(int argc, char** argv) {
  if (open_graph_window(WIDTH, HEIGHT, "Paint", 100, 100, false, false) < 0) return 1;
  draw_bar("Drag to draw. 1-9 colour, Shift+digit wide, c clear, s save, Esc quit.");
  set_cursor_shape(CURSOR_SHAPE_CROSSHAIR);
  if (argc > 2 && strcmp(argv[1], "--save") == 0) {
    const bool saved = save_image(argv[2], 0, 0, WIDTH - 1, HEIGHT - 1, false, NULL);
    close_graph_window(WINDOW_ALL);
    return saved ? 0 : 1;
  }

  bool drawing = false;
  int last_x = 0, last_y = 0; /* the stroke's end so far */
  VeskEvent event;
  while (read_event(&event, -1)) {
    /* Positions are client pixels; the drawing area starts below the bar. */
    const int x = event.x, y = event.y - BAR;
    switch (event.type) {
      case EVENT_BUTTON_DOWN:
        if (event.button == BUTTON_LEFT) {
          drawing = true;
          last_x = x;
          last_y = y;
          draw_line(x, y, x, y); /* a click alone leaves a dot */
        }
        break;
      case EVENT_MOUSE_MOVE:
      case EVENT_BUTTON_UP:
        /* held_buttons says whether the button was still held at this very move. */
        if (drawing && (event.type == EVENT_BUTTON_UP || (event.held_buttons & BUTTON_LEFT))) {
          draw_line(last_x, last_y, x, y);
          last_x = x;
          last_y = y;
        }
        if (event.type == EVENT_BUTTON_UP && event.button == BUTTON_LEFT) drawing = false;
        break;
      case EVENT_KEY_DOWN:
        if (event.key == 'C' && (event.modifiers & MODIFIER_CONTROL)) {
          /* The picture without the bar. */
          const bool copied = copy_image_to_clipboard(0, BAR, INT_MAX, INT_MAX, false);
          set_window_title(copied ? "Paint - picture copied" : "Paint - could not copy");
          break;
        }
        if (event.key == 'V' && (event.modifiers & MODIFIER_CONTROL)) {
          const char* text = get_clipboard_text(); /* null: the clipboard did not answer */
          set_back_color(0);
          if (text != NULL) draw_text_at(last_x, last_y, text);
          break;
        }
        /* Digits by key, so that Shift+1 is still 1. */
        if (event.key >= '1' && event.key <= '9') {
          colour = event.key - '0'; /* PALETTE_BLUE (1) to PALETTE_LIGHT_BLUE (9) */
          pen = (event.modifiers & MODIFIER_SHIFT) ? 5 : 1;
          draw_bar("Colour changed.");
        }
        break;
      case EVENT_CHARACTER:
        if (event.character == 'c') {
          clear_view_area();
        } else if (event.character == 's') {
          const bool saved = save_image("paint.bmp", 0, BAR, INT_MAX, INT_MAX, false, NULL);
          draw_bar(saved ? "Saved as paint.bmp." : "Could not save paint.bmp.");
        } else if (event.character == 27) {
          close_graph_window(WINDOW_CURRENT);
          return 0;
        }
        break;
      case EVENT_FOCUS_LOST:
        /* The button may come up in another window: the stroke ends here. */
        drawing = false;
        break;
      case EVENT_CLOSE:
        close_graph_window(WINDOW_CURRENT);
        return 0;
      default:
        break;
    }
  }
  close_graph_window(WINDOW_ALL);
  return 0;
}
