#pragma once

// The helper programs as the end-to-end tests drive them. VESK_BINARY_DIR is the build tree.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/child_process.h"
#include "e2e/support/x11_tools.h"
#include "platform/raster/geometry.h"

namespace vesk::e2e {

using namespace std::chrono_literals;

// Long enough never to run out on a working system; there so that a fault fails, not hangs.
inline constexpr milliseconds kPatience = 10s;

inline std::string built(const std::string& relative) {
  return std::string(VESK_BINARY_DIR) + "/" + relative;
}

// A fresh folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vesk-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A helper program answering one line per command.
class Helper {
 public:
  explicit Helper(const std::vector<std::string>& argv) : process_(argv) {}
  ChildProcess& process() { return process_; }
  pid_t pid() const { return process_.pid(); }

  // Sends the command and returns its answer ("<no answer>" when none came).
  std::string ask(const std::string& command) {
    if (!process_.send(command)) return "<no answer>";
    return process_.read_line(kPatience).value_or("<no answer>");
  }
  // The answer of a "point" command.
  std::optional<raster::Point> point(const std::string& command) {
    std::istringstream in(ask(command));
    std::string word;
    raster::Point p;
    if (in >> word >> p.x >> p.y && word == "point") return p;
    return std::nullopt;
  }

 private:
  ChildProcess process_;
};

// e2e_scribe: library windows drawn on by commands (see tests/e2e/programs/scribe.cpp).
inline Helper start_scribe() {
  return Helper({built("tests/e2e_scribe")});
}

// e2e_probe: a desktop-layer window that prints the messages it gets.
inline Helper start_probe(const std::string& title, int left, int top) {
  return Helper({built("tests/e2e_probe"), title, std::to_string(left), std::to_string(top)});
}

inline bool click_at(raster::Point p, const std::string& button = "1") {
  return xdotool({"mousemove", "--sync", std::to_string(p.x), std::to_string(p.y)}) &&
         xdotool({"click", button});
}

}  // namespace vesk::e2e
