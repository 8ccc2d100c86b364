// Choosing the current window, and its size.
#include "graphics/window/window_list.h"
#include "vesk/graphics.h"

using namespace vesk;

extern "C" int get_current_window(void) {
  return current_window_id();
}

extern "C" bool select_window(int id) {
  return select_window_id(id);
}

// Fixed when the window opens: no lock needed.
extern "C" int get_window_width(void) {
  return lookup_window(nullptr)->width;
}

extern "C" int get_window_height(void) {
  return lookup_window(nullptr)->height;
}
