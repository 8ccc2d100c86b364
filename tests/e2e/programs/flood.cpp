// Keeps the toolkit busy for tests of what that costs:
//   flood draw       -> one window drawn on without pause
//   flood open_close -> a window "main" (close_exits) drawn once; then answers one line of
//                       standard input ("point X Y" of its close button) and opens and
//                       closes windows without pause
// Prints "ready" once the first window is up, then never stops by itself.
#include <cstdio>
#include <cstring>

#include "toolkit_query.h"
#include "vesk/graphics.h"

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  if (std::strcmp(mode, "draw") == 0) {
    open_graph_window(640, 480, "flood", 0, 0, false, false);
    std::puts("ready");
    std::fflush(stdout);
    for (unsigned i = 0;; ++i) {
      set_draw_color(static_cast<Color>(i % 16));
      draw_line(static_cast<int>(i % 640), 0, 639 - static_cast<int>(i % 640), 479);
    }
  }
  if (std::strcmp(mode, "open_close") == 0) {
    open_graph_window(300, 200, "main", 20, 20, false, true);
    select_fill(1, 12);
    fill_bar(0, 0, 299, 199);
    std::puts("ready");
    std::fflush(stdout);
    // The test finds "main" first: windows that come and go confuse the tools that list them.
    char line[16];
    if (std::fgets(line, sizeof line, stdin) == nullptr) return 1;
    const auto button = vesk::e2e::widget_point("main", "close");
    if (button)
      std::printf("point %d %d\n", button->x, button->y);
    else
      std::puts("point none");
    std::fflush(stdout);
    for (;;) {
      const int id = open_graph_window(200, 100, "burst", 500, 20, false, false);
      draw_line(0, 0, 199, 99);
      close_graph_window(id);
    }
  }
  return 2;
}
