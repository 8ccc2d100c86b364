// Shows what the backend chosen on first use gives a program that installs none, as the
// environment (VESK_BACKEND, DISPLAY) decides. On stdout, one "name value" a line:
//   headless <is_headless()>   inputless <whether no input can ever come>
//   window <open_graph_window's result>   error <get_error_text() after it>
//   same <whether is_headless() answers the same after the open>
// On stderr, "choosing" and "chosen" around the first is_headless(), so that a test can tell
// what the choice itself wrote there.
#include <cstdio>

#include "platform/desktop/backend.h"
#include "vesk/graphics.h"

int main() {
  std::fputs("choosing\n", stderr);
  const bool headless = is_headless();
  std::fputs("chosen\n", stderr);
  std::printf("headless %d\n", headless ? 1 : 0);
  std::printf("inputless %d\n", vesk::desktop::headless_without_input() ? 1 : 0);
  const int id = open_graph_window(100, 80, "probe", 0, 0, false, false);
  std::printf("window %d\n", id);
  std::printf("error %s\n", get_error_text());
  std::printf("same %d\n", is_headless() == headless ? 1 : 0);
  close_graph_window(WINDOW_ALL);
  return 0;
}
