#pragma once

#include <memory>
#include <string>

#include "platform/desktop/backend.h"

namespace vesk::desktop {

// The backend on GTK 3: starts the toolkit thread and waits until GTK has opened the display.
// Null when no display can be opened, with the reason (which display) in `why_not` when given.
// The backend and its thread live as long as the process.
std::unique_ptr<Backend> make_gtk_backend(std::string* why_not = nullptr);

}  // namespace vesk::desktop
