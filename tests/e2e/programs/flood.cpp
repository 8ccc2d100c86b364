// Keeps the toolkit busy for tests of what that costs:
//   flood draw       -> one window drawn on without pause
//   flood open_close -> a window "main" (close_exits) drawn once; then answers one line of
//                       standard input ("point X Y" of its close button) and opens and
//                       closes windows without pause
//   flood cycle      -> 200 windows opened, drawn on and closed one after the other; prints
//                       "threads A B fds C D rss E F": before and after, once the window
//                       threads have ended (or 20 s have passed)
// Prints "ready" once the first window is up, then (but for cycle) never stops by itself.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "gtk/toolkit_query.h"
#include "support/programs/process_usage.h"
#include "vesk/graphics.h"

namespace {

using vesk::test::entries_in;
using vesk::test::resident_bytes;

int cycle() {
  for (int i = 0; i < 10; ++i)
    close_graph_window(open_graph_window(160, 120, "warm", 40, 40, false, false));
  std::puts("ready");
  std::fflush(stdout);
  vesk::e2e::wait_until_toolkit_settled();
  const std::size_t threads = entries_in("/proc/self/task");
  const std::size_t fds = entries_in("/proc/self/fd");
  const long rss = static_cast<long>(resident_bytes());
  for (int i = 0; i < 200; ++i) {
    const int id = open_graph_window(160, 120, "cycle", 40 + i % 50, 40, false, false);
    if (id < 0) return 1;
    draw_line(0, 0, 159, 119);
    fill_bar(10, 10, 50, 50);
    close_graph_window(id);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (entries_in("/proc/self/task") > threads && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The toolkit lets go of the last windows after their threads end.
  vesk::e2e::wait_until_toolkit_settled();
  std::printf("threads %zu %zu fds %zu %zu rss %ld %ld\n", threads, entries_in("/proc/self/task"),
              fds, entries_in("/proc/self/fd"), rss, static_cast<long>(resident_bytes()));
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  if (std::strcmp(mode, "cycle") == 0) return cycle();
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
