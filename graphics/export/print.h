#pragma once

#include <string>

#include "platform/desktop/window.h"

namespace vesk {

struct PrintOutcome {
  bool printed = false;  // the job was handed to the printing system
  bool cancelled = false;
  bool refused = false;  // for the width asked for, before any dialog
  std::string error;     // why, when neither printed nor cancelled
};

// print_picture with what the window's menu needs to tell the user.
PrintOutcome print_window_picture(const char* title_text, double width_inches, double left_inches,
                                  double top_inches, int x1, int y1, int x2, int y2,
                                  bool use_drawing_page, desktop::Window* window);

}  // namespace vesk
