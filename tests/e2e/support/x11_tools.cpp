/*
 * Observes and drives X windows by running command-line tools and parsing what they print. Window
 * ids found by visible_windows are passed back to the tools as decimal text, and each answer
 * describes only the moment the tool ran, so wait_for_window and activate ask repeatedly. capture
 * and read_image both have ImageMagick write a PPM to its standard output, which parse_ppm turns
 * into a bitmap.
 */
#include "e2e/support/x11_tools.h"

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "e2e/support/child_process.h"

namespace vesk::e2e {

namespace {

std::string id_text(WindowId window) {
  return std::to_string(window);
}

// The number after `label` in xwininfo's report.
std::optional<int> field(const std::string& report, const std::string& label) {
  const auto at = report.find(label);
  if (at == std::string::npos) return std::nullopt;
  // atoi skips the blanks after the label and stops at the line's end, so "Width: 640" gives 640;
  // a minus sign is kept, for windows partly off the screen.
  return std::atoi(report.c_str() + at + label.size());
}

// A binary PPM (P6, maxval 255) as read from ImageMagick.
std::optional<raster::Bitmap> parse_ppm(const std::string& data) {
  std::istringstream in(data);
  std::string magic;
  int width = 0, height = 0, maxval = 0;
  in >> magic >> width >> height >> maxval;
  if (magic != "P6" || width <= 0 || height <= 0 || maxval != 255) return std::nullopt;
  // Just one byte, since a pixel byte may itself have the value of a blank or a newline.
  in.get();  // the one whitespace byte before the pixels
  const auto start = static_cast<std::size_t>(in.tellg());
  // The cast comes first so that the product is computed in std::size_t, not int; a 2 by 2 picture
  // takes 12 bytes.
  if (data.size() < start + static_cast<std::size_t>(width) * height * 3) return std::nullopt;
  raster::Bitmap bitmap(width, height);
  // Unsigned, because a plain char may be signed and bytes above 127 would then spill into the
  // higher colour bits. Bytes 255, 128, 0 become 0xFF8000.
  const auto* p = reinterpret_cast<const unsigned char*>(data.data() + start);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, p += 3)
      bitmap.set(x, y, (raster::Pixel{p[0]} << 16) | (raster::Pixel{p[1]} << 8) | p[2]);
  }
  return bitmap;
}

}  // namespace

bool display_available() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

std::vector<WindowId> visible_windows(pid_t pid, const std::string& name) {
  std::vector<std::string> args = {"xdotool", "search", "--onlyvisible", "--pid",
                                   std::to_string(pid)};
  if (!name.empty()) {
    // Without --all, xdotool matches windows that meet any one condition.
    args.push_back("--all");
    args.push_back("--name");
    args.push_back(name);
  }
  const CommandResult result = run_command(args);
  std::vector<WindowId> windows;
  // The exit status is not looked at: a search that prints no ids gives an empty list.
  std::istringstream in(result.output);
  WindowId id = 0;
  while (in >> id) windows.push_back(id);
  return windows;
}

std::optional<WindowId> wait_for_window(pid_t pid, milliseconds timeout, const std::string& name,
                                        const std::vector<WindowId>& not_these) {
  std::optional<WindowId> found;
  eventually(
      [&] {
        for (WindowId window : visible_windows(pid, name)) {
          if (std::find(not_these.begin(), not_these.end(), window) != not_these.end()) continue;
          // Not before the window manager has taken it in (and given it a desktop): until then
          // it refuses to activate or move it.
          if (window_property(window, "_NET_WM_DESKTOP").find('=') != std::string::npos)
            found = window;
          // Only the first window not excluded counts in each poll. If it is not managed yet, the
          // next poll lists the windows afresh instead of settling for a later one.
          break;
        }
        return found.has_value();
      },
      timeout);
  return found;
}

std::optional<Geometry> window_geometry(WindowId window) {
  const CommandResult result = run_command({"xwininfo", "-id", id_text(window)});
  if (result.status != 0) return std::nullopt;
  const auto x = field(result.output, "Absolute upper-left X:");
  const auto y = field(result.output, "Absolute upper-left Y:");
  const auto width = field(result.output, "Width:");
  const auto height = field(result.output, "Height:");
  if (!x || !y || !width || !height) return std::nullopt;
  return Geometry{*x, *y, *width, *height,
                  result.output.find("Map State: IsViewable") != std::string::npos};
}

std::optional<raster::Bitmap> capture(WindowId window) {
  // Eight bits a channel make the maxval 255, the only one parse_ppm accepts.
  const CommandResult result =
      run_command({"import", "-window", id_text(window), "-depth", "8", "ppm:-"});
  if (result.status != 0) return std::nullopt;
  return parse_ppm(result.output);
}

std::optional<raster::Bitmap> read_image(const std::string& path) {
  const CommandResult result = run_command({"convert", path, "-depth", "8", "ppm:-"});
  if (result.status != 0) return std::nullopt;
  return parse_ppm(result.output);
}

// Returned as printed: a property that is set reads "NAME(TYPE) = value", one that is not has no
// equals sign, which is what wait_for_window tests.
std::string window_property(WindowId window, const std::string& property) {
  return run_command({"xprop", "-id", id_text(window), property}).output;
}

bool xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_command(argv).status == 0;
}

bool activate(WindowId window) {
  // Refused until the window manager has taken the new window in; so try again for a while.
  return eventually(
      [&] {
        // With --sync a try blocks until the window is active, so success means the focus has
        // arrived, not merely been requested.
        return xdotool({"windowactivate", "--sync", id_text(window)});
      },
      milliseconds(5000), milliseconds(100));
}

}  // namespace vesk::e2e
