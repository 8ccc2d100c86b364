#pragma once

#include "platform/desktop/window.h"

namespace vesk {

// The system menu's "Copy image": on the window's own thread, puts the whole shown page on the
// clipboard; a failure is shown in the error box.
void copy_image_from_menu(desktop::Window* window);

}  // namespace vesk
