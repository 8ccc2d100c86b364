#pragma once

// What the end-to-end tests see of the X server, through the command-line tools a user would
// use: xdotool, xwininfo, xprop and ImageMagick's import.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/raster/bitmap.h"

namespace vesk::e2e {

using std::chrono::milliseconds;
using WindowId = unsigned long;

bool display_available();

// Skips the test when there is no X server to talk to.
#define VESK_REQUIRE_DISPLAY()                                                        \
  do {                                                                                \
    if (!::vesk::e2e::display_available())                                            \
      GTEST_SKIP() << "DISPLAY is not set: end-to-end tests need an X server with a " \
                      "window manager (run them through scripts/with-desktop)";       \
  } while (false)

// The visible windows of a process (by _NET_WM_PID) whose name matches the regular expression
// (any name when empty).
std::vector<WindowId> visible_windows(pid_t pid, const std::string& name = {});
// Waits until the process shows such a window, managed by the window manager, and returns the
// first one that is none of `not_these` (windows of before, which may not be gone yet).
std::optional<WindowId> wait_for_window(pid_t pid, milliseconds timeout,
                                        const std::string& name = {},
                                        const std::vector<WindowId>& not_these = {});

struct Geometry {
  int x = 0;  // of the window's top-left corner on the screen
  int y = 0;
  int width = 0;
  int height = 0;
  bool viewable = false;
};
std::optional<Geometry> window_geometry(WindowId window);

// The window's pixels as 0x00RRGGBB; nullopt when it cannot be read (not viewable).
std::optional<raster::Bitmap> capture(WindowId window);

// An image file's pixels as 0x00RRGGBB (read through ImageMagick); nullopt when unreadable.
std::optional<raster::Bitmap> read_image(const std::string& path);

// xprop's answer for one property of the window.
std::string window_property(WindowId window, const std::string& property);

// Runs xdotool with these arguments; true when it succeeded.
bool xdotool(const std::vector<std::string>& args);
// Gives the window the focus and raises it, waiting until it has both.
bool activate(WindowId window);

}  // namespace vesk::e2e
