/* Viewer: pans and zooms a big picture that is read from its file only once.
 *
 * The picture is decoded into a block of pixels when the program starts; every view after that
 * is drawn from the block in memory: a rectangle of it at full size with put_image_part, or
 * magnified with put_image_scaled (crisp squares). The arrow keys pan, + and - zoom, Home goes
 * back to the top-left corner, Escape ends the program (so does the window's close button). A
 * line of text over the picture says where the view is, drawn as letters only so that the
 * picture shows between them.
 *
 * Usage: viewer [FILE] [--save OUT]. Without FILE it shows the picture the build names. With
 * --save OUT it saves the first view (magnified twice) as a BMP file and ends. */
#include <stdio.h>
#include <string.h>
#include <vesk/graphics.h>

#ifndef PICTURE_FILE
#define PICTURE_FILE "fonts-picture.png"
#endif

enum { WIDTH = 320, HEIGHT = 240, STEP = 16, CHAR_ESCAPE = 27 };

static int clamp(int value, int low, int high) {
  return value < low ? low : value > high ? high : value;
}

/* The view: the picture pixel at the window's top-left corner, and the magnification. */
struct View {
  int x, y, zoom;
};

/* Draws the view on the hidden page and shows it: no half-drawn frame is ever seen. */
static void show(const void* block, int width, int height, struct View* view, int* page) {
  /* The part of the picture the window holds at this zoom, kept inside the picture. */
  const int part_width = (WIDTH + view->zoom - 1) / view->zoom;
  const int part_height = (HEIGHT + view->zoom - 1) / view->zoom;
  view->x = clamp(view->x, 0, width > part_width ? width - part_width : 0);
  view->y = clamp(view->y, 0, height > part_height ? height - part_height : 0);
  const int right = clamp(view->x + part_width, 1, width) - 1;
  const int bottom = clamp(view->y + part_height, 1, height) - 1;

  *page = 1 - *page;
  set_drawing_page(*page);
  clear_window();
  if (view->zoom == 1) {
    put_image_part(0, 0, block, view->x, view->y, right, bottom, BLEND_PUT);
  } else {
    put_image_scaled(0, 0, (right - view->x + 1) * view->zoom - 1,
                     (bottom - view->y + 1) * view->zoom - 1, block, view->x, view->y, right,
                     bottom, BLEND_PUT);
  }
  char status[96];
  snprintf(status, sizeof status, "%d x %d at (%d, %d), %dx", width, height, view->x, view->y,
           view->zoom);
  set_draw_color(COLOR_RGB(255, 255, 0));
  draw_text_at(6, HEIGHT - 20, status);
  set_shown_page(*page);
}

int main(int argc, char** argv) {
  const char* file = PICTURE_FILE;
  const char* save = NULL;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--save") == 0 && i + 1 < argc) {
      save = argv[++i];
    } else {
      file = argv[i];
    }
  }
  int width = 0, height = 0;
  void* block = load_image_block(file, &width, &height);
  if (block == NULL) {
    fprintf(stderr, "viewer: %s\n", get_error_text());
    return 1;
  }
  if (open_graph_window(WIDTH, HEIGHT, "Viewer", 80, 80, true, false) < 0) {
    free_image_block(block);
    return 1;
  }
  set_back_color(COLOR_RGB(40, 40, 48));
  set_text_mode(TEXT_LETTERS_ONLY);
  int page = 1;
  struct View view = {width / 8, height / 8, 2};
  show(block, width, height, &view, &page);
  if (save != NULL) {
    const bool saved = save_image(save, 0, 0, WIDTH - 1, HEIGHT - 1, false, NULL);
    if (!saved) fprintf(stderr, "viewer: %s\n", get_error_text());
    free_image_block(block);
    close_graph_window(-2);
    return saved ? 0 : 1;
  }

  /* read_key waits for a key and gives -1 once the window is closed (at once in memory, where
   * no key can come). */
  for (int key = read_key(); key >= 0 && key != CHAR_ESCAPE; key = read_key()) {
    if (key == '+' && view.zoom < 8) view.zoom *= 2;
    if (key == '-' && view.zoom > 1) view.zoom /= 2;
    if (key == 0) {
      const int step = STEP * 4 / view.zoom;
      switch (read_key()) {
        case SPECIAL_KEY_LEFT:
          view.x -= step;
          break;
        case SPECIAL_KEY_RIGHT:
          view.x += step;
          break;
        case SPECIAL_KEY_UP:
          view.y -= step;
          break;
        case SPECIAL_KEY_DOWN:
          view.y += step;
          break;
        case SPECIAL_KEY_HOME:
          view.x = view.y = 0;
          break;
        default:
          break;
      }
    }
    show(block, width, height, &view, &page);
  }
  free_image_block(block);
  close_graph_window(-2);
  return 0;
}
