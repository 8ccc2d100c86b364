// The backend a program gets when it installs none, as VESK_BACKEND and the display decide: each
// case runs a program of its own, since the choice is made once per process. The display is
// either absent or one that cannot be opened here; the end-to-end tests try a real one.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/programs/backend_probe_output.h"
#include "support/programs/run_program.h"

namespace vesk::test {
namespace {

struct Case {
  const char* name;
  std::vector<std::string> environment;
  bool headless;
  int window;                     // what open_graph_window returns
  std::string error;              // get_error_text after it
  std::vector<std::string> said;  // pieces of each line the choice writes on stderr, in order
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class BackendChoice : public ::testing::TestWithParam<Case> {};

TEST_P(BackendChoice, FollowsTheEnvironment) {
  const Case& c = GetParam();
  const ProgramRun run =
      run_program({std::string(VESK_BINARY_DIR) + "/tests/graphics_backend_probe"}, c.environment);
  ASSERT_EQ(run.status, 0) << run.errors;
  auto got = probe_answers(run.output);
  EXPECT_EQ(got["headless"], c.headless ? "1" : "0");
  // Windows that no input can ever reach: only a headless backend chosen on first use.
  EXPECT_EQ(got["inputless"], c.headless ? "1" : "0");
  EXPECT_EQ(got["window"], std::to_string(c.window));
  EXPECT_EQ(got["error"], c.error);
  EXPECT_EQ(got["same"], "1");
  const std::vector<std::string> said = choice_lines(run.errors);
  ASSERT_EQ(said.size(), c.said.size()) << run.errors;
  for (std::size_t i = 0; i < said.size(); ++i)
    EXPECT_NE(said[i].find(c.said[i]), std::string::npos) << said[i];
}

const std::string kRefused = "open_graph_window: a window of 100 x 80 pixels cannot be made: ";

// Why a desktop window was refused: the display's reason, or, in a build without the GTK
// backend (the thread-sanitizer build), that there is no window system to try.
std::string refused_desktop(const std::string& reason) {
#ifdef VESK_WITH_GTK
  return kRefused + reason;
#else
  (void)reason;
  return kRefused + "this library was built without a window system";
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Environments, BackendChoice,
    ::testing::Values(
        Case{"unset_without_display",
             {"VESK_BACKEND", "DISPLAY", "WAYLAND_DISPLAY"},
             true,
             0,
             "",
             {"no display"}},
        // Set, but to nothing: ignored as any value it does not know, and said so.
        Case{"empty_is_ignored_with_one_line",
             {"VESK_BACKEND=", "DISPLAY", "WAYLAND_DISPLAY"},
             true,
             0,
             "",
             {"VESK_BACKEND is set but empty", "no display"}},
        // Never even tries the display, and says nothing: the program asked for it.
        Case{"headless", {"VESK_BACKEND=headless", "DISPLAY=:4711"}, true, 0, "", {}},
        Case{"desktop_without_display",
             {"VESK_BACKEND=desktop", "DISPLAY", "WAYLAND_DISPLAY"},
             false,
             -1,
             refused_desktop("no display: neither DISPLAY nor WAYLAND_DISPLAY is set"),
             {}},
        Case{"desktop_with_a_display_that_cannot_open",
             {"VESK_BACKEND=desktop", "DISPLAY=:4711", "WAYLAND_DISPLAY", "GDK_BACKEND"},
             false,
             -1,
             refused_desktop("the X11 display \":4711\" cannot be opened"),
             {}},
        // Both tried, X11 first; the text names each.
        Case{"desktop_with_neither_display_opening",
             {"VESK_BACKEND=desktop", "DISPLAY=:4711", "WAYLAND_DISPLAY=vesk-none-4711",
              "XDG_RUNTIME_DIR=/nonexistent", "GDK_BACKEND"},
             false,
             -1,
             refused_desktop("neither the X11 display \":4711\" nor the Wayland display "
                             "\"vesk-none-4711\" can be opened"),
             {}},
        Case{"default_with_a_wayland_display_that_cannot_open",
             {"VESK_BACKEND", "DISPLAY", "WAYLAND_DISPLAY=vesk-none-4711",
              "XDG_RUNTIME_DIR=/nonexistent", "GDK_BACKEND"},
             true,
             0,
             "",
             {"no display"}},
        Case{"unknown_value_is_ignored_with_one_line",
             {"VESK_BACKEND=sideways", "DISPLAY", "WAYLAND_DISPLAY"},
             true,
             0,
             "",
             {"VESK_BACKEND=sideways", "no display"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vesk::test
