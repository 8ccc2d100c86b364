// A display that takes the connection and never answers: the choice of the backend gives up on
// it after a bounded wait and no later call waits on it again. Windows go to memory (VESK_BACKEND
// unset) or are refused naming the display ("desktop"). Each case runs the backend probe in a
// program of its own against a silent server on a private display number or Wayland socket.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/support/helpers.h"
#include "support/programs/backend_probe_output.h"
#include "support/programs/run_program.h"
#include "support/sockets/socket_server.h"

namespace vesk::e2e {
namespace {

using test::SocketServer;

enum class Silent { x11_file, x11_abstract, wayland, both };

struct Case {
  const char* name;
  Silent silent;
  bool desktop;  // VESK_BACKEND=desktop, else unset
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Patience of the choice (5 s) and the program's own start and end, with room for a loaded
// machine; a second wait on the display would pass it.
constexpr milliseconds kWholeRun = 10s;

class SilentDisplay : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const Silent silent = GetParam().silent;
    if (silent != Silent::wayland) ASSERT_TRUE(start_x11_server(silent));
    if (silent == Silent::wayland || silent == Silent::both) {
      ASSERT_FALSE(dir_.path().empty());
      wayland_ = "wayland-silent";
      servers_.push_back(
          std::make_unique<SocketServer>(dir_.file(wayland_), SocketServer::Manner::silent));
      ASSERT_TRUE(servers_.back()->ok());
    }
  }

  void TearDown() override {
    servers_.clear();
    if (made_socket_dir_) rmdir(kSocketDir);  // only when left empty
  }

  // A silent server on the socket of a display number nobody uses: its file, which a program
  // finds when the abstract socket refuses, or its abstract socket, which it tries first.
  bool start_x11_server(Silent silent) {
    if (silent != Silent::x11_abstract && mkdir(kSocketDir, 01777) == 0) {
      made_socket_dir_ = true;
      chmod(kSocketDir, 01777);  // as the X server makes it, whatever the umask
    }
    for (int n = test::free_x11_display_number(4700); n >= 0;
         n = test::free_x11_display_number(n + 1)) {
      const std::string file = std::string(kSocketDir) + "/X" + std::to_string(n);
      auto server = std::make_unique<SocketServer>(
          silent == Silent::x11_abstract ? "@" + file : file, SocketServer::Manner::silent);
      if (!server->ok()) continue;
      servers_.push_back(std::move(server));
      display_ = ":" + std::to_string(n);
      return true;
    }
    return false;
  }

  std::vector<std::string> environment() const {
    std::vector<std::string> env = {"GDK_BACKEND", "XDG_RUNTIME_DIR=" + dir_.path()};
    env.push_back(GetParam().desktop ? "VESK_BACKEND=desktop" : "VESK_BACKEND");
    env.push_back(display_.empty() ? "DISPLAY" : "DISPLAY=" + display_);
    env.push_back(wayland_.empty() ? "WAYLAND_DISPLAY" : "WAYLAND_DISPLAY=" + wayland_);
    return env;
  }

  // What get_error_text names as the displays that did not answer.
  std::string refusal() const {
    const std::string x11 = "the X11 display \"" + display_ + "\" (no answer within 5 s)";
    const std::string wayland = "the Wayland display \"" + wayland_ + "\" (no answer within 5 s)";
    const std::string why = display_.empty() ? wayland + " cannot be opened"
                            : wayland_.empty()
                                ? x11 + " cannot be opened"
                                : "neither " + x11 + " nor " + wayland + " can be opened";
    return "open_graph_window: a window of 100 x 80 pixels cannot be made: " + why;
  }

  static constexpr const char* kSocketDir = "/tmp/.X11-unix";
  TempDir dir_;
  bool made_socket_dir_ = false;
  std::string display_;  // DISPLAY, when an X11 server is silent
  std::string wayland_;  // WAYLAND_DISPLAY, when a Wayland server is
  std::vector<std::unique_ptr<SocketServer>> servers_;
};

TEST_P(SilentDisplay, IsGivenUpOnceAfterABoundedWait) {
  const Case& c = GetParam();
  const test::ProgramRun run =
      test::run_program({built("tests/graphics_backend_probe")}, environment(), kWholeRun);
  ASSERT_EQ(run.status, 0) << "the probe did not end in " << kWholeRun.count() << " ms\n"
                           << run.errors;
  auto got = test::probe_answers(run.output);
  const std::vector<std::string> said = test::choice_lines(run.errors);
  if (c.desktop) {
    EXPECT_EQ(got["headless"], "0");
    EXPECT_EQ(got["window"], "-1");
    EXPECT_EQ(got["error"], refusal());
    EXPECT_TRUE(said.empty()) << run.errors;
  } else {
    EXPECT_EQ(got["headless"], "1");
    EXPECT_EQ(got["inputless"], "1");
    EXPECT_EQ(got["window"], "0");
    EXPECT_EQ(got["error"], "");
    ASSERT_EQ(said.size(), 1u) << run.errors;
    EXPECT_NE(said[0].find("no display"), std::string::npos) << said[0];
  }
  EXPECT_EQ(got["same"], "1");
}

INSTANTIATE_TEST_SUITE_P(Displays, SilentDisplay,
                         ::testing::Values(Case{"x11_default", Silent::x11_file, false},
                                           Case{"x11_desktop", Silent::x11_file, true},
                                           Case{"x11_abstract_desktop", Silent::x11_abstract, true},
                                           Case{"wayland_default", Silent::wayland, false},
                                           Case{"wayland_desktop", Silent::wayland, true},
                                           // Asked at once: one patience for both, not one each.
                                           Case{"both_desktop", Silent::both, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vesk::e2e
