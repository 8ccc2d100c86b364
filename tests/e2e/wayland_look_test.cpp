// Title and clipboard on a Wayland compositor with no X display (scripts/with-weston): the new
// title reaches the compositor, and text copied by one program is pasted by another through the
// compositor, which offers it to the focused window only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/helpers.h"
#include "e2e/support/weston_tools.h"

namespace vesk::e2e {
namespace {

// Off every window (over the shell's panel), so that the pointer covers none of them.
constexpr raster::Point kAside{600, 5};

class WaylandLook : public ::testing::Test {
 protected:
  void SetUp() override {
    VESK_REQUIRE_DISPLAY();
    VESK_REQUIRE_WESTON();
    weston_ = *weston_session();
    ASSERT_TRUE(pointer_to(weston_, kAside)) << "the compositor's window is gone: Weston has ended";
    // Every request of every client as the compositor received it (see wayland_test.cpp).
    protocol_.emplace(std::vector<std::string>{"weston-debug", "--output", dump_, "proto"},
                      wayland_environment(weston_));
    ASSERT_TRUE(eventually(
        [&] {
          std::error_code missing;
          const auto size = std::filesystem::file_size(dump_, missing);
          return !missing && size > 0;
        },
        kPatience, 20ms))
        << "weston-debug never listened";
  }

  std::vector<std::string> on_wayland() const {
    auto env = wayland_environment(weston_);
    env.push_back("VESK_BACKEND=desktop");
    return env;
  }

  // Whether the compositor has received a request whose line holds every one of `parts`.
  bool received(const std::vector<std::string>& parts) const {
    return eventually(
        [&] {
          std::ifstream lines(dump_);
          for (std::string line; std::getline(lines, line);) {
            bool all = true;
            for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
            if (all) return true;
          }
          return false;
        },
        kPatience, 100ms);
  }

  // A scribe with one window of `width` x `height` filled with `pixel` (0xRRGGBB), shown by the
  // compositor; where the compositor shows it.
  std::optional<raster::Point> open_shown(Helper& scribe, const std::string& title, int width,
                                          int height, raster::Pixel pixel) {
    // The same colour as a Color, 0x00BBGGRR.
    const int color =
        static_cast<int>(((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF));
    EXPECT_EQ(scribe.ask("open " + std::to_string(width) + " " + std::to_string(height) +
                         " 0 0 0 " + title),
              "opened 0");
    EXPECT_EQ(scribe.ask("fill 1 " + std::to_string(color)), "ok");
    EXPECT_EQ(scribe.ask("bar 0 0 " + std::to_string(width) + " " + std::to_string(height)), "ok");
    EXPECT_EQ(scribe.ask("painted 0"), "painted");
    raster::Bitmap page(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) page.set(x, y, pixel);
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
  TempDir dir_;
  std::string dump_ = dir_.file("protocol");
  std::optional<ChildProcess> protocol_;
};

TEST_F(WaylandLook, TheNewTitleReachesTheCompositor) {
  Helper scribe = start_scribe(on_wayland());
  ASSERT_EQ(scribe.ask("open 120 80 0 0 0 First"), "opened 0");
  ASSERT_TRUE(received({"xdg_toplevel@", ".set_title(\"First\")"}));
  ASSERT_EQ(scribe.ask("encoding 0"), "ok");
  ASSERT_EQ(scribe.ask("title Caf\xe9 \x80"), "title ok");
  EXPECT_TRUE(received({"xdg_toplevel@", ".set_title(\"Caf\xc3\xa9 \xe2\x82\xac\")"}));
}

TEST_F(WaylandLook, TextCopiedByOneProgramIsPastedByAnotherInFocus) {
  Helper copier = start_scribe(on_wayland());
  ASSERT_TRUE(open_shown(copier, "Copier", 120, 80, 0xD02010))
      << "the copier's window was never shown";
  ASSERT_EQ(copier.ask("encoding 1"), "ok");
  ASSERT_EQ(copier.ask("copytext through the compositor \xe2\x82\xac"), "copytext ok");
  EXPECT_TRUE(received({"wl_data_source@", ".offer(\"text/plain;charset=utf-8\")"}));
  EXPECT_TRUE(received({"wl_data_device@", ".set_selection("}));

  Helper paster = start_scribe(on_wayland());
  const auto at = open_shown(paster, "Paster", 100, 60, 0x1030C0);
  ASSERT_TRUE(at) << "the paster's window was never shown";
  // A click gives it the keyboard focus, where the compositor offers it the clipboard.
  ASSERT_TRUE(pointer_to(weston_, {at->x + 50, at->y + 30}, "1"));
  ASSERT_EQ(paster.ask("encoding 1"), "ok");
  std::string pasted;
  EXPECT_TRUE(eventually(
      [&] {
        pasted = paster.ask("paste", true);
        return pasted == "paste text through the compositor \xe2\x82\xac";
      },
      kPatience, 200ms))
      << pasted;
  ASSERT_TRUE(pointer_to(weston_, kAside));

  // A picture goes on the clipboard in the image forms, PNG among them.
  ASSERT_EQ(copier.ask("copyimage 0 0 119 79"), "copyimage ok");
  EXPECT_TRUE(received({"wl_data_source@", ".offer(\"image/png\")"}));
}

}  // namespace
}  // namespace vesk::e2e
