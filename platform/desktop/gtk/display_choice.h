#pragma once

#include <string>

namespace vesk::desktop::gtk {

// The displays the toolkit tries, as the environment names them: the X11 display of DISPLAY
// first (windows go where they are put there), then the Wayland display of WAYLAND_DISPLAY
// (the compositor places windows itself). A display the environment does not name is never
// tried, so that a program without either stays in memory rather than find some compositor on
// its own.
struct DisplayChoice {
  // For gdk_set_allowed_backends, in the order they are tried ("x11,wayland"); empty when the
  // environment names no display.
  std::string backends;
  // What to say when none of them opens: which displays could not be opened.
  std::string failure;
};

// The variables the choice reads; null when unset.
struct DisplayEnvironment {
  const char* display = nullptr;          // DISPLAY
  const char* wayland_display = nullptr;  // WAYLAND_DISPLAY
  const char* runtime_dir = nullptr;      // XDG_RUNTIME_DIR, where a Wayland socket is looked for
  const char* gdk_backend = nullptr;      // GDK_BACKEND: the user's own limit on the toolkit
};

DisplayChoice choose_displays(const DisplayEnvironment& environment);

// The same from the process environment.
DisplayChoice choose_displays_from_environment();

}  // namespace vesk::desktop::gtk
