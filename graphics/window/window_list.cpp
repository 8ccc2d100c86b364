#include "graphics/window/window_list.h"

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/desktop/modal_loop.h"

namespace vesk {

std::vector<desktop::Window*>& window_handles = *new std::vector<desktop::Window*>;
std::int32_t windows_opened = 0;
std::int32_t current_window = kNoCurrentWindow;

void exit_for_no_current_window() {
  error_box(kNoCurrentWindowMessage);
  // A drawing call that cannot draw is a failure of the program, so the status says so.
  std::exit(EXIT_FAILURE);
}

void wait_for_page_mutex(WindowRecord& record) {
  while (!record.page_mutex->try_lock_for(std::chrono::milliseconds(5000))) {
  }
}

void error_box(const char* text) {
  // The box also puts the text on stderr, where a console program's user looks.
  desktop::message_box("Error", text != nullptr ? text : desktop::last_error_text());
}

}  // namespace vesk
