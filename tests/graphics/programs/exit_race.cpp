// Ends the process while windows are busy, as a program may:
//   exit_race paint     -> exit() from the program thread while three windows paint
//   exit_race close_box -> the close box of a close_exits window, with an exit handler that
//                          closes every window, while the program thread draws
// Runs without a display. Ends with status 0; anything else (a crash, an abort) is a fault.
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "graphics/window/window_list.h"
#include "platform/desktop/headless/headless_backend.h"
#include "platform/desktop/messages.h"
#include "vesk/graphics.h"

namespace {

void close_all_at_exit() {
  close_graph_window(WINDOW_ALL);
}

void draw_a_while(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    set_draw_color(i % 16);
    draw_line(0, i % 100, 199, 99 - i % 100);
    fill_bar(i % 50, i % 40, i % 50 + 30, i % 40 + 20);
  }
}

}  // namespace

int main(int argc, char** argv) {
  vesk::desktop::use_headless_backend();
  const char* mode = argc > 1 ? argv[1] : "";
  if (std::strcmp(mode, "paint") == 0) {
    for (int i = 0; i < 3; ++i) open_graph_window(200, 100, "painting", 0, 0, i == 1, false);
    draw_a_while(200);
    std::exit(0);
  }
  if (std::strcmp(mode, "close_box") == 0) {
    const int id = open_graph_window(200, 100, "closes", 0, 0, false, true);
    open_graph_window(200, 100, "other", 0, 0, false, false);
    std::atexit(close_all_at_exit);
    vesk::desktop::Window* closing = vesk::window_handle(id);
    // The close box is pressed at some moment while the program draws.
    std::thread presser([closing] {
      usleep(static_cast<useconds_t>(std::rand() % 20000));
      vesk::desktop::headless_backend()->inject(closing, vesk::desktop::WM_CLOSE, 0, 0);
    });
    presser.detach();
    for (;;) draw_a_while(1000);
  }
  return 2;
}
