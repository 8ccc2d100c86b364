/*
 * Decides which GDK backends the toolkit may try and words the message for when none of them
 * opens. choose_displays_from_environment reads the variables, find_silent_displays probes the
 * displays they name, and choose_displays turns both results into a backend list and a failure
 * text. That last step works on its arguments alone, without reading the environment or contacting
 * a display.
 */
#include "platform/desktop/gtk/display_choice.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/desktop/gtk/display_probe.h"

namespace vesk::desktop::gtk {

namespace {

// A variable set to an empty string counts as unset.
bool named(const char* value) {
  return value != nullptr && *value != '\0';
}

// Whether GDK_BACKEND, when set, lets the toolkit try `backend` ("*" lets it try any).
bool toolkit_may_try(const char* gdk_backend, const std::string& backend) {
  if (!named(gdk_backend)) return true;
  std::istringstream list(gdk_backend);
  std::string entry;
  // Entries are compared whole, with case and spaces significant: "wayland,x11" admits x11, but
  // "wayland, x11" does not, because its second entry is " x11".
  while (std::getline(list, entry, ','))
    if (entry == "*" || entry == backend) return true;
  return false;
}

std::string silence_note() {
  return " (no answer within " + std::to_string(kDisplayPatience.count()) + " s)";
}

}  // namespace

DisplayChoice choose_displays(const DisplayEnvironment& environment, const DisplaySilence& silent) {
  const bool x11 = named(environment.display);
  const bool wayland = named(environment.wayland_display);
  if (!x11 && !wayland) return {"", "no display: neither DISPLAY nor WAYLAND_DISPLAY is set"};

  // At least one display is named from here on, which is why the message for a single display can
  // fall back to the Wayland text when X11 is absent.
  std::string x11_text = x11 ? "the X11 display \"" + std::string(environment.display) + "\"" : "";
  if (x11 && silent.x11) x11_text += silence_note();
  std::string wayland_text =
      wayland ? "the Wayland display \"" + std::string(environment.wayland_display) + "\"" : "";
  // The toolkit looks for a Wayland socket named by a relative name in XDG_RUNTIME_DIR only,
  // and tries none without it.
  if (wayland && *environment.wayland_display != '/' && !named(environment.runtime_dir))
    wayland_text += " (XDG_RUNTIME_DIR is not set)";
  if (wayland && silent.wayland) wayland_text += silence_note();

  DisplayChoice choice;
  if (x11 && wayland) {
    choice.failure = "neither " + x11_text + " nor " + wayland_text + " can be opened";
  } else {
    choice.failure = (x11 ? x11_text : wayland_text) + " cannot be opened";
  }
  // X11 first; a display that does not answer would hold the toolkit's start for ever.
  if (x11 && !silent.x11) choice.backends = "x11";
  // Two answering displays give "x11,wayland", and a silent X11 leaves "wayland". With both silent
  // the list is empty, while the failure still names them.
  if (wayland && !silent.wayland)
    choice.backends += choice.backends.empty() ? "wayland" : ",wayland";
  // The toolkit tries only those of ours that GDK_BACKEND also names, in its order.
  if (named(environment.gdk_backend))
    choice.failure += " (GDK_BACKEND=" + std::string(environment.gdk_backend) + ")";
  return choice;
}

DisplaySilence find_silent_displays(const DisplayEnvironment& environment) {
  std::vector<DisplayAddress> asked;
  // Maps a position in `asked` to the flag its reply sets. Positions shift when a display is
  // skipped: if only Wayland is asked, entry 0 points to silent.wayland.
  bool* silent_of[2] = {};
  DisplaySilence silent;
  if (named(environment.display) && toolkit_may_try(environment.gdk_backend, "x11")) {
    silent_of[asked.size()] = &silent.x11;
    asked.push_back(x11_address(environment.display));
  }
  if (named(environment.wayland_display) && toolkit_may_try(environment.gdk_backend, "wayland")) {
    silent_of[asked.size()] = &silent.wayland;
    asked.push_back(wayland_address(environment.wayland_display, environment.runtime_dir));
  }
  if (asked.empty()) return silent;
  const std::vector<Reply> replies = probe_displays(asked);
  // Relies on the replies standing in the order of `asked`, and on there being no more of them
  // than addresses.
  for (std::size_t i = 0; i < replies.size(); ++i) *silent_of[i] = replies[i] == Reply::silent;
  return silent;
}

DisplayChoice choose_displays_from_environment() {
  const DisplayEnvironment environment{.display = std::getenv("DISPLAY"),
                                       .wayland_display = std::getenv("WAYLAND_DISPLAY"),
                                       .runtime_dir = std::getenv("XDG_RUNTIME_DIR"),
                                       .gdk_backend = std::getenv("GDK_BACKEND")};
  return choose_displays(environment, find_silent_displays(environment));
}

}  // namespace vesk::desktop::gtk
