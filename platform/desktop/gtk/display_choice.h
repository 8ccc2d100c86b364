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

// Named displays found not to answer (see display_probe.h): they are not tried, and the failure
// says so.
struct DisplaySilence {
  bool x11 = false;
  bool wayland = false;
};

DisplayChoice choose_displays(const DisplayEnvironment& environment,
                              const DisplaySilence& silent = {});

// The displays of `environment` the toolkit would try that do not answer, found by asking each
// (at most kDisplayPatience, all at once).
DisplaySilence find_silent_displays(const DisplayEnvironment& environment);

// The choice from the process environment, silent displays left out.
DisplayChoice choose_displays_from_environment();

}  // namespace vesk::desktop::gtk
