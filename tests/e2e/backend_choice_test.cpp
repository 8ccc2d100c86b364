// VESK_BACKEND with a display that opens: "headless" keeps the windows in memory all the same,
// "desktop" and the default show them.
#include <gtest/gtest.h>

#include <string>

#include "e2e/support/helpers.h"

namespace vesk::e2e {
namespace {

class BackendChoiceOnADisplay : public ::testing::Test {
 protected:
  void SetUp() override { VESK_REQUIRE_DISPLAY(); }

  // The probe's output as it ran with VESK_BACKEND set to `value` ("" removes it).
  static std::string probe(const std::string& value) {
    const std::string variable = value.empty() ? "VESK_BACKEND" : "VESK_BACKEND=" + value;
    ChildProcess child({built("tests/graphics_backend_probe")}, {variable});
    std::string output = child.read_to_end(kPatience);
    EXPECT_EQ(child.wait_exit(kPatience), 0);
    return output;
  }
};

TEST_F(BackendChoiceOnADisplay, HeadlessIsKeptInMemoryEvenThen) {
  EXPECT_EQ(probe("headless"), "headless 1\ninputless 1\nwindow 0\nerror \nsame 1\n");
}

TEST_F(BackendChoiceOnADisplay, DesktopAndTheDefaultShowTheWindow) {
  for (const std::string value : {"desktop", ""}) {
    EXPECT_EQ(probe(value), "headless 0\ninputless 0\nwindow 0\nerror \nsame 1\n") << value;
  }
}

}  // namespace
}  // namespace vesk::e2e
