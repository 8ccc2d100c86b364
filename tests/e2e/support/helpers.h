#pragma once

// The helper programs as the end-to-end tests drive them. VESK_BINARY_DIR is the build tree.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/child_process.h"
#include "e2e/support/image_match.h"
#include "e2e/support/x11_tools.h"
#include "platform/raster/geometry.h"
#include "support/pictures/bmp_reader.h"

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
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The double-click time of the helper programs that are given DoubleClickTime's environment:
// two clicks sent 80 ms apart stay well within it however late a loaded machine delivers the
// second, and clicks sent further apart than this are certainly two single clicks.
inline constexpr int kDoubleClickMs = 1500;

// A toolkit settings file that sets kDoubleClickMs, for the programs started with environment().
class DoubleClickTime {
 public:
  DoubleClickTime() {
    std::error_code error;
    std::filesystem::create_directory(dir_.file("gtk-3.0"), error);
    std::ofstream(dir_.file("gtk-3.0/settings.ini"))
        << "[Settings]\ngtk-double-click-time=" << kDoubleClickMs << "\n";
  }
  std::string environment() const { return "XDG_CONFIG_HOME=" + dir_.path(); }

 private:
  TempDir dir_;
};

// The demo's plot as the library saves it without a display: the picture a window drawing the
// same must show pixel for pixel. nullopt, with the test failed, when it could not be made.
inline std::optional<test::BmpFile> reference_plot() {
  TempDir dir;
  const std::string path = dir.file("plot.bmp");
  ChildProcess plot({built("tests/e2e_plot_bmp"), path}, {"DISPLAY"});
  const auto said = plot.read_line(kPatience);
  plot.close_input();
  const auto status = plot.wait_exit(kPatience);
  if (said != "saved" || status != 0) {
    ADD_FAILURE() << "the reference plot was not saved (" << said.value_or("no answer") << ", exit "
                  << status.value_or(-1) << ")";
    return std::nullopt;
  }
  auto reference = test::read_bmp(path);
  if (!reference) ADD_FAILURE() << "the reference plot's file cannot be read";
  return reference;
}

// A helper program answering each command with one line. The probe also prints the messages
// its window gets, at any time: lines read while waiting for an answer are kept for next_line.
class Helper {
 public:
  explicit Helper(const std::vector<std::string>& argv, const std::string& working_dir = {},
                  const std::vector<std::string>& env_changes = {})
      : process_(argv, env_changes, working_dir) {}
  ChildProcess& process() { return process_; }
  pid_t pid() const { return process_.pid(); }

  // Sends the command and returns its answer, the first line that starts with the command's
  // first word when `answer_starts_with_command`, else the next line ("<no answer>" when none
  // came).
  std::string ask(const std::string& command, bool answer_starts_with_command = false) {
    if (!process_.send(command)) return "<no answer>";
    const std::string word = command.substr(0, command.find(' ')) + " ";
    const auto answer = process_.read_until(
        [&](const std::string& l) { return !answer_starts_with_command || l.starts_with(word); },
        kPatience, &pending_);
    return answer.value_or("<no answer>");
  }
  // The answer of a "point" command.
  std::optional<raster::Point> point(const std::string& command) {
    std::istringstream in(ask(command, true));
    std::string word;
    raster::Point p;
    if (in >> word >> p.x >> p.y && word == "point") return p;
    return std::nullopt;
  }

  // The next line that is no answer.
  std::optional<std::string> next_line(milliseconds timeout = kPatience) {
    if (!pending_.empty()) {
      std::string line = pending_.front();
      pending_.erase(pending_.begin());
      return line;
    }
    return process_.read_line(timeout);
  }
  // Lines up to the first that satisfies `wanted`, which is returned; the others go to
  // `skipped` when given.
  std::optional<std::string> next_line_where(const std::function<bool(const std::string&)>& wanted,
                                             std::vector<std::string>* skipped = nullptr) {
    while (auto line = next_line()) {
      if (wanted(*line)) return line;
      if (skipped) skipped->push_back(*line);
    }
    return std::nullopt;
  }

 private:
  ChildProcess process_;
  std::vector<std::string> pending_;
};

// e2e_scribe: library windows drawn on by commands (see tests/e2e/programs/scribe.cpp).
// Window `id`'s shown page as the library saves it, once the window has painted it: written by
// the scribe into `dir` as `name` and read back. Empty when saving or reading failed.
inline raster::Bitmap saved_page(Helper& scribe, const TempDir& dir, int id,
                                 const std::string& name) {
  EXPECT_EQ(scribe.ask("painted " + std::to_string(id)), "painted");
  const std::string path = dir.file(name);
  EXPECT_EQ(scribe.ask("save " + std::to_string(id) + " " + path), "saved");
  auto bmp = test::read_bmp(path);
  return bmp ? std::move(bmp->pixels) : raster::Bitmap();
}

// Where `window` shows `picture` pixel for pixel, waiting up to kPatience for it to do so.
inline std::optional<raster::Point> wait_until_shown(WindowId window, const raster::Bitmap& picture,
                                                     milliseconds poll = 100ms) {
  std::optional<raster::Point> at;
  eventually(
      [&] {
        const auto shot = capture(window);
        at = shot ? find_exact(*shot, picture) : std::nullopt;
        return at.has_value();
      },
      kPatience, poll);
  return at;
}

inline Helper start_scribe(const std::vector<std::string>& env_changes = {}) {
  return Helper({built("tests/e2e_scribe")}, {}, env_changes);
}

// e2e_probe: a desktop-layer window that prints the messages it gets.
inline Helper start_probe(const std::string& title, int left, int top,
                          const std::string& working_dir = {},
                          const std::vector<std::string>& env_changes = {}) {
  return Helper({built("tests/e2e_probe"), title, std::to_string(left), std::to_string(top)},
                working_dir, env_changes);
}

// The window of a helper that has said "ready", found by its title (a pattern) and, unless told
// otherwise, activated: what a test of that window starts from. Nullopt when a step failed.
inline std::optional<WindowId> ready_window(Helper& helper, const std::string& title,
                                            bool activated = true) {
  EXPECT_EQ(helper.next_line(), "ready");
  const auto window = wait_for_window(helper.pid(), kPatience, title);
  EXPECT_TRUE(window) << "no window titled " << title;
  if (window && activated && !activate(*window)) return std::nullopt;
  return window;
}

// The next save dialog of a helper's process, one not among `earlier` (a dialog before may
// still be on its way out): added to them and activated.
inline std::optional<WindowId> next_save_dialog(const Helper& helper,
                                                std::vector<WindowId>& earlier) {
  const auto dialog = wait_for_window(helper.pid(), kPatience, "^Save As$", earlier);
  EXPECT_TRUE(dialog) << "no save dialog";
  if (!dialog) return dialog;
  earlier.push_back(*dialog);
  EXPECT_TRUE(activate(*dialog));
  return dialog;
}

// The question a save dialog asks before replacing a file: the helper's one window that is none
// of `known` (its own windows and dialogs), activated, so that the keys pressed next reach its
// buttons rather than the dialog under it.
inline std::optional<WindowId> replace_question(const Helper& helper,
                                                const std::vector<WindowId>& known) {
  const auto question = wait_for_window(helper.pid(), kPatience, {}, known);
  EXPECT_TRUE(question) << "no question before replacing the file";
  if (question && !activate(*question)) return std::nullopt;
  return question;
}

// One xdotool run, so the server takes the move before the click. (Not --sync: it waits for a
// move that never comes when the pointer is there already.)
inline bool click_at(raster::Point p, const std::string& button = "1") {
  return xdotool({"mousemove", std::to_string(p.x), std::to_string(p.y), "click", button});
}

}  // namespace vesk::e2e
