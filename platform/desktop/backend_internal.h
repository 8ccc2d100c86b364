#pragma once

// Internal to the desktop layer: how the installed backend is chosen and found.

#include <memory>

#include "platform/desktop/backend.h"

namespace vesk::desktop::detail {

// The backend installed so far, or null; never installs one.
Backend* installed_backend();

// The backend used when none was installed before the first use: GTK when a display can be
// opened, else headless. Called by the first caller of backend() with no lock held; other callers
// wait for its answer, so it must not call backend() itself.
std::unique_ptr<Backend> make_default_backend();

}  // namespace vesk::desktop::detail
