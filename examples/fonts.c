/* Text in the fonts of the machine: one sentence in three families and four sizes, a line of
 * Greek, Cyrillic and accented Latin, the built-in font scaled up, and a picture read from a file
 * beside them. Waits until the window's close button is pressed; with --save FILE it saves the
 * window's picture as a BMP file and ends instead. */
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <vesk/graphics.h>

#define WIDTH 660
#define HEIGHT 380
/* The picture shown beside the text; the build passes where it lies. */
#ifndef PICTURE_FILE
#define PICTURE_FILE "fonts-picture.png"
#endif

int main(int argc, char** argv) {
  /* Every string below is UTF-8, the title included: say so before the window opens. */
  set_text_encoding(TEXT_UTF8);
  if (open_graph_window(WIDTH, HEIGHT, "Fonts · Γράμματα · Шрифты", 60, 60, false, false) < 0) {
    return 1;
  }
  set_back_color(COLOR_RGB(250, 248, 240));
  clear_window();

  /* The built-in font, 16 pixels high, at twice its size: every pixel a 2 x 2 square. */
  set_draw_color(COLOR_RGB(40, 60, 120));
  set_font(NULL, 32, FONT_REGULAR);
  draw_text_at(12, 8, "Fonts");

  /* Three families, four line heights each. */
  static const char* const families[] = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"};
  static const int heights[] = {11, 14, 18, 24};
  static const Color colors[] = {COLOR_RGB(20, 20, 20), COLOR_RGB(120, 30, 30),
                                 COLOR_RGB(20, 90, 40)};
  int y = 52;
  for (int f = 0; f < 3; ++f) {
    set_draw_color(colors[f]);
    for (int h = 0; h < 4; ++h) {
      if (!set_font(families[f], heights[h], FONT_REGULAR)) {
        fprintf(stderr, "fonts: %s\n", get_error_text());
        continue;
      }
      draw_text_at(12, y, "Sphinx of black quartz, judge my vow.");
      y += text_height("S") + 2;
    }
    y += 8;
  }

  /* Other scripts, bold and italic; characters a font lacks come from another font. */
  set_draw_color(COLOR_RGB(0, 0, 0));
  set_font("DejaVu Sans", 20, FONT_BOLD);
  draw_text_at(12, y, "Ελληνικά, Русский, Čeština, Ærø");
  y += text_height("Ε") + 4;
  set_font("DejaVu Serif", 20, FONT_ITALIC);
  draw_text_at(12, y, "café, naïve, Ōsaka, Łódź — 3 € ≈ π");

  /* A picture from a file, with a caption in the built-in font. */
  if (!load_image(PICTURE_FILE, 520, 52)) fprintf(stderr, "fonts: %s\n", get_error_text());
  set_draw_color(COLOR_RGB(40, 60, 120));
  set_font(NULL, 16, FONT_REGULAR);
  set_text_align(ALIGN_CENTER, ALIGN_TOP);
  draw_text_at(580, 180, "load_image");

  if (argc > 2 && strcmp(argv[1], "--save") == 0) {
    const bool saved = save_image(argv[2], 0, 0, WIDTH - 1, HEIGHT - 1, false, NULL);
    close_graph_window(WINDOW_ALL);
    return saved ? 0 : 1;
  }
  while (!close_requested()) {
    struct timespec pause = {0, 50 * 1000000L};
    nanosleep(&pause, NULL);
  }
  close_graph_window(WINDOW_ALL);
  return 0;
}
