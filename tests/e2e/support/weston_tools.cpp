/*
 * Connects tests to a running Weston compositor whose coordinates come from environment variables.
 * The session that weston_session returns is what the other functions work from: screenshot runs a
 * client inside the compositor, with the variables from wayland_environment, while pointer_to acts
 * from outside, on the compositor's window on the X server.
 */
#include "e2e/support/weston_tools.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "e2e/support/child_process.h"

namespace vesk::e2e {

std::optional<WestonSession> weston_session() {
  const char* runtime_dir = getenv("VESK_WESTON_RUNTIME_DIR");
  const char* display = getenv("VESK_WESTON_DISPLAY");
  const char* window = getenv("VESK_WESTON_WINDOW");
  if (runtime_dir == nullptr || display == nullptr || window == nullptr) return std::nullopt;
  return WestonSession{runtime_dir, display, std::stoul(window)};
}

std::vector<std::string> wayland_environment(const WestonSession& weston) {
  return {"DISPLAY", "GDK_BACKEND", "XDG_RUNTIME_DIR=" + weston.runtime_dir,
          "WAYLAND_DISPLAY=" + weston.display};
}

std::optional<raster::Bitmap> screenshot(const WestonSession& weston) {
  // The client saves into its working folder, under a name of its own choosing.
  std::string folder = (std::filesystem::temp_directory_path() / "vesk-shot-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) return std::nullopt;
  std::optional<raster::Bitmap> shot;
  {
    // The block ends the client, killing it if it outlasted the ten seconds, before its working
    // folder is removed.
    ChildProcess shooter({"weston-screenshooter"}, wayland_environment(weston), folder);
    if (shooter.wait_exit(milliseconds(10000)) == 0) {
      for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".png") shot = read_image(entry.path().string());
      }
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return shot;
}

bool pointer_to(const WestonSession& weston, raster::Point p, const std::string& button) {
  std::vector<std::string> args = {"mousemove", "--window", std::to_string(weston.window),
                                   std::to_string(p.x), std::to_string(p.y)};
  // Joined to the same run, so the click follows the move: {5, 7} with button "1" ends in "5 7
  // click 1".
  if (!button.empty()) args.insert(args.end(), {"click", button});
  return xdotool(args);
}

}  // namespace vesk::e2e
