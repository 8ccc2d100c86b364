#include "platform/desktop/gtk/display_choice.h"

#include <cstdlib>

namespace vesk::desktop::gtk {

namespace {

bool named(const char* value) {
  return value != nullptr && *value != '\0';
}

}  // namespace

DisplayChoice choose_displays(const DisplayEnvironment& environment) {
  const bool x11 = named(environment.display);
  const bool wayland = named(environment.wayland_display);
  if (!x11 && !wayland) return {"", "no display: neither DISPLAY nor WAYLAND_DISPLAY is set"};

  const std::string x11_text =
      x11 ? "the X11 display \"" + std::string(environment.display) + "\"" : "";
  std::string wayland_text =
      wayland ? "the Wayland display \"" + std::string(environment.wayland_display) + "\"" : "";
  // The toolkit looks for a Wayland socket named by a relative name in XDG_RUNTIME_DIR only,
  // and tries none without it.
  if (wayland && *environment.wayland_display != '/' && !named(environment.runtime_dir))
    wayland_text += " (XDG_RUNTIME_DIR is not set)";

  DisplayChoice choice;
  if (x11 && wayland) {
    choice = {"x11,wayland", "neither " + x11_text + " nor " + wayland_text + " can be opened"};
  } else if (x11) {
    choice = {"x11", x11_text + " cannot be opened"};
  } else {
    choice = {"wayland", wayland_text + " cannot be opened"};
  }
  // The toolkit tries only those of ours that GDK_BACKEND also names, in its order.
  if (named(environment.gdk_backend))
    choice.failure += " (GDK_BACKEND=" + std::string(environment.gdk_backend) + ")";
  return choice;
}

DisplayChoice choose_displays_from_environment() {
  return choose_displays({.display = std::getenv("DISPLAY"),
                          .wayland_display = std::getenv("WAYLAND_DISPLAY"),
                          .runtime_dir = std::getenv("XDG_RUNTIME_DIR"),
                          .gdk_backend = std::getenv("GDK_BACKEND")});
}

}  // namespace vesk::desktop::gtk
