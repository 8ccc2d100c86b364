// Choosing the current window, and its size.
#include "graphics/window/window_list.h"
#include "vesk/graphics.h"

using namespace vesk;

extern "C" int get_current_window(void) {
  return current_window;
}

extern "C" bool select_window(int id) {
  if (id < 0 || id >= windows_opened || window_handles[static_cast<std::size_t>(id)] == nullptr)
    return false;
  current_window = id;
  return true;
}

extern "C" int get_window_width(void) {
  return lookup_window(nullptr)->width;
}

extern "C" int get_window_height(void) {
  return lookup_window(nullptr)->height;
}
