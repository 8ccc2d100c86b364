// Real windows on a Wayland compositor with no X display (scripts/with-weston): the demo's
// window mapped with its title and exactly its page, a key typed into it reaching read_key, and
// the close button ending a close_exits window. The compositor places windows itself, so each
// is found in its screenshot.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "e2e/support/helpers.h"
#include "e2e/support/weston_tools.h"

namespace vesk::e2e {
namespace {

// Over the shell's panel along the top of the output: off every window, so that the pointer
// drawn into the screenshot covers none of them.
constexpr raster::Point kAside{600, 5};

class Wayland : public ::testing::Test {
 protected:
  void SetUp() override {
    VESK_REQUIRE_DISPLAY();
    VESK_REQUIRE_WESTON();
    weston_ = *weston_session();
    ASSERT_TRUE(pointer_to(weston_, kAside)) << "the compositor's window is gone: Weston has ended";
  }

  // The environment of a program that must show its windows on the compositor or fail.
  std::vector<std::string> on_wayland() const {
    auto env = wayland_environment(weston_);
    env.push_back("VESK_BACKEND=desktop");
    return env;
  }

  // Where the compositor's output shows `page` pixel for pixel, waiting for it to.
  std::optional<raster::Point> wait_until_shown(const raster::Bitmap& page) const {
    std::optional<raster::Point> at;
    eventually(
        [&] {
          const auto shot = screenshot(weston_);
          at = shot ? find_exact(*shot, page) : std::nullopt;
          return at.has_value();
        },
        kPatience, 200ms);
    return at;
  }

  WestonSession weston_;
};

TEST_F(Wayland, DemoWindowIsMappedWithItsTitleAndShowsExactlyThePlot) {
  const auto reference = reference_plot();
  ASSERT_TRUE(reference);

  // Every request of every client, as the compositor received it. The compositor writes the
  // dump itself and waits while it cannot, so it goes to a file, which never fills as an unread
  // pipe does (and a reader that ends leaves no broken pipe to end the compositor with it).
  const TempDir dir;
  const std::string dump = dir.file("protocol");
  ChildProcess protocol({"weston-debug", "--output", dump, "proto"}, wayland_environment(weston_));
  // Its first line is its own request, written once it listens: the demo's come after it.
  ASSERT_TRUE(eventually(
      [&] {
        std::error_code missing;
        const auto size = std::filesystem::file_size(dump, missing);
        return !missing && size > 0;
      },
      kPatience, 20ms))
      << "weston-debug never listened";
  ChildProcess demo({built("demo/morrow")}, on_wayland());
  EXPECT_TRUE(eventually(
      [&] {
        std::ifstream lines(dump);
        for (std::string line; std::getline(lines, line);) {
          if (line.find("xdg_toplevel@") != std::string::npos &&
              line.find(".set_title(\"Morrow\")") != std::string::npos)
            return true;
        }
        return false;
      },
      kPatience, 100ms))
      << "the demo's window was given no title Morrow";

  EXPECT_TRUE(wait_until_shown(reference->pixels))
      << "the compositor never showed the saved plot pixel for pixel";

  demo.close_input();
  EXPECT_EQ(demo.wait_exit(kPatience), 0);
}

// A new window cleared to black: the reader's page until something is drawn on it.
raster::Bitmap black_page() {
  return raster::Bitmap(640, 480);
}

TEST_F(Wayland, TypedKeyReachesReadKey) {
  Helper reader({built("tests/e2e_reader"), "Reader", "0", "0", "0"}, {}, on_wayland());
  ASSERT_EQ(reader.next_line(), "ready");
  ASSERT_TRUE(wait_until_shown(black_page())) << "the reader's window was never shown";
  // The compositor's window takes the keys on the X server; the compositor gives them to the
  // window it focused on mapping it. Typed until one arrives: a key pressed before that focus
  // reaches nobody, and one still on its way when the next is typed comes too.
  ASSERT_TRUE(activate(weston_.window));
  EXPECT_TRUE(eventually(
      [&] {
        if (!xdotool({"key", "a"})) return false;
        const std::string waiting = reader.ask("waiting");
        return waiting.starts_with("waiting ") && waiting != "waiting 0";
      },
      kPatience, 200ms));
  EXPECT_EQ(reader.ask("keys 1"), "keys 97");
  reader.process().close_input();
  EXPECT_EQ(reader.process().wait_exit(kPatience), 0);
}

TEST_F(Wayland, CloseButtonEndsACloseExitsWindow) {
  Helper reader({built("tests/e2e_reader"), "Closer", "0", "0", "1"}, {}, on_wayland());
  ASSERT_EQ(reader.next_line(), "ready");
  const auto page = wait_until_shown(black_page());
  ASSERT_TRUE(page) << "the reader's window was never shown";
  // The close button is the header bar's last, centred in its height (46 pixels in the
  // toolkit's own theme) just above the page's right end.
  const raster::Point close_button{page->x + 640 - 24, page->y - 23};
  ASSERT_TRUE(pointer_to(weston_, close_button, "1"));
  EXPECT_EQ(reader.process().wait_exit(kPatience), 0) << "the close button did not end it";
}

// Where both displays open, the X11 one is used: windows land where they are put there.
TEST_F(Wayland, X11ComesFirstWhereBothDisplaysOpen) {
  auto env = on_wayland();
  std::erase(env, "DISPLAY");  // it stays the X server's
  Helper reader({built("tests/e2e_reader"), "Both", "40", "50", "0"}, {}, env);
  const auto window = ready_window(reader, "^Both$", false);
  ASSERT_TRUE(window) << "no X11 window";
  reader.process().close_input();
  EXPECT_EQ(reader.process().wait_exit(kPatience), 0);
}

}  // namespace
}  // namespace vesk::e2e
