#pragma once

#include "platform/desktop/window.h"

namespace vesk {

// The system menu's "Save image as...": on the window's own thread, asks for a name and saves
// the whole shown page. A save that fails after a name was chosen is shown in the error box with
// the system's text; a cancelled dialog, or one closed because the window is being closed, ends
// silently without touching anything.
void save_image_from_menu(desktop::Window* window);

}  // namespace vesk
