#pragma once

// The Wayland compositor the end-to-end tests run programs on (scripts/with-weston): Weston,
// drawing into a window of the tests' X server, typed and clicked into with xdotool there and
// looked at through its own screenshot client.

#include <optional>
#include <string>
#include <vector>

#include "e2e/support/x11_tools.h"
#include "platform/raster/bitmap.h"
#include "platform/raster/geometry.h"

namespace vesk::e2e {

struct WestonSession {
  std::string runtime_dir;  // its XDG_RUNTIME_DIR
  std::string display;      // its socket's name there, for WAYLAND_DISPLAY
  WindowId window = 0;      // its window on the X server
};

// The compositor that scripts/with-weston started, from the variables it sets; nullopt without.
std::optional<WestonSession> weston_session();

// Skips the test when no compositor runs.
#define VESK_REQUIRE_WESTON()                                                             \
  do {                                                                                    \
    if (!::vesk::e2e::weston_session())                                                   \
      GTEST_SKIP() << "no Weston session: Wayland end-to-end tests run through "          \
                      "scripts/with-desktop with weston installed (scripts/with-weston)"; \
  } while (false)

// The environment changes that run a program on the compositor only: no X display, no limit
// on the toolkit's backends.
std::vector<std::string> wayland_environment(const WestonSession& weston);

// The compositor's whole output as weston-screenshooter saves it; nullopt when that failed.
std::optional<raster::Bitmap> screenshot(const WestonSession& weston);

// Moves the pointer to `p` of the compositor's output; with `button`, clicks it there.
bool pointer_to(const WestonSession& weston, raster::Point p, const std::string& button = {});

}  // namespace vesk::e2e
