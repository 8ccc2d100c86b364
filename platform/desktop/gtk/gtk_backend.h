#pragma once

#include <memory>

#include "platform/desktop/backend.h"

namespace vesk::desktop {

// The backend on GTK 3: starts the toolkit thread and waits until GTK has opened the display.
// Null when no display can be opened. The backend and its thread live as long as the process.
std::unique_ptr<Backend> make_gtk_backend();

}  // namespace vesk::desktop
