// Which displays the toolkit tries, in which order, and what it says when none opens: from the
// environment alone, no display needed.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/desktop/gtk/display_choice.h"

namespace vesk::desktop::gtk {
namespace {

// One row of the table: the environment given and the exact answer expected. The name becomes part
// of the test's name, so it must be unique and hold only letters, digits and underscores. The
// backends are comma-separated in the order they are tried, and empty when there is nothing to
// try. Rows that leave out the last member have no silent display.
struct Case {
  const char* name;
  DisplayEnvironment environment;
  std::string backends;
  std::string failure;
  DisplaySilence silent = {};  // which displays were found not to answer
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class DisplayChoiceTest : public ::testing::TestWithParam<Case> {};

TEST_P(DisplayChoiceTest, FollowsTheEnvironment) {
  const Case& c = GetParam();
  // The environment is passed in as a value, so the result does not depend on the variables of the
  // machine running the test.
  const DisplayChoice choice = choose_displays(c.environment, c.silent);
  EXPECT_EQ(choice.backends, c.backends);
  // The text is compared whole and is expected even where there are displays to try, since it is
  // made before any is opened. A change of wording has to be made in the rows too.
  EXPECT_EQ(choice.failure, c.failure);
}

// A silent display leaves the list of backends but stays in the failure text: with both named and
// X11 silent, only "wayland" is tried, yet the text names both. Remarks in parentheses follow the
// display they concern, except GDK_BACKEND, which comes at the end. Neither a GDK_BACKEND of x11
// nor a missing runtime directory takes Wayland off the list; they only add to the text. The
// runtime directory is mentioned for a bare socket name such as "wayland-9", not for an absolute
// path.
INSTANTIATE_TEST_SUITE_P(
    Environments, DisplayChoiceTest,
    ::testing::Values(
        // Nothing named: nothing tried, not even a default Wayland socket.
        Case{"none",
             {.runtime_dir = "/run/user/1"},
             "",
             "no display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
        Case{"empty_values_name_nothing",
             {.display = "", .wayland_display = "", .runtime_dir = "/run/user/1"},
             "",
             "no display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
        Case{"x11_only", {.display = ":4711"}, "x11", "the X11 display \":4711\" cannot be opened"},
        Case{"wayland_only",
             {.wayland_display = "wayland-9", .runtime_dir = "/run/user/1"},
             "wayland",
             "the Wayland display \"wayland-9\" cannot be opened"},
        // X11 first: windows land where they are put there.
        Case{"both_x11_first",
             {.display = ":4711", .wayland_display = "wayland-9", .runtime_dir = "/run/user/1"},
             "x11,wayland",
             "neither the X11 display \":4711\" nor the Wayland display \"wayland-9\" can be "
             "opened"},
        Case{"wayland_without_runtime_dir",
             {.wayland_display = "wayland-9"},
             "wayland",
             "the Wayland display \"wayland-9\" (XDG_RUNTIME_DIR is not set) cannot be opened"},
        Case{"wayland_by_path_needs_no_runtime_dir",
             {.wayland_display = "/tmp/w/wayland-9"},
             "wayland",
             "the Wayland display \"/tmp/w/wayland-9\" cannot be opened"},
        Case{"user_limit_on_the_toolkit_is_named",
             {.wayland_display = "wayland-9", .runtime_dir = "/run/user/1", .gdk_backend = "x11"},
             "wayland",
             "the Wayland display \"wayland-9\" cannot be opened (GDK_BACKEND=x11)"},
        // A display that does not answer is not tried: the toolkit would wait for it for ever.
        Case{"x11_silent",
             {.display = ":79"},
             "",
             "the X11 display \":79\" (no answer within 5 s) cannot be opened",
             {.x11 = true}},
        Case{"x11_silent_wayland_tried",
             {.display = ":79", .wayland_display = "wayland-9", .runtime_dir = "/run/user/1"},
             "wayland",
             "neither the X11 display \":79\" (no answer within 5 s) nor the Wayland display "
             "\"wayland-9\" can be opened",
             {.x11 = true}},
        Case{"wayland_silent_x11_tried",
             {.display = ":79", .wayland_display = "wayland-9", .runtime_dir = "/run/user/1"},
             "x11",
             "neither the X11 display \":79\" nor the Wayland display \"wayland-9\" (no answer "
             "within 5 s) can be opened",
             {.wayland = true}},
        Case{"both_silent",
             {.display = ":79", .wayland_display = "/tmp/w/wayland-9"},
             "",
             "neither the X11 display \":79\" (no answer within 5 s) nor the Wayland display "
             "\"/tmp/w/wayland-9\" (no answer within 5 s) can be opened",
             {.x11 = true, .wayland = true}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vesk::desktop::gtk
