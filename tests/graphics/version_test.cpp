#include <gtest/gtest.h>

#include <string>

#include "vesk/graphics.h"

namespace {

// The build's version and the header's are compared when the library is compiled; this checks
// what a program sees at run time, and that asking needs no window (a call that needs one would
// end the test process).
TEST(LibraryVersion, IsTheHeadersVersionWithoutAWindow) {
  const std::string header = std::to_string(VESK_VERSION_MAJOR) + "." +
                             std::to_string(VESK_VERSION_MINOR) + "." +
                             std::to_string(VESK_VERSION_PATCH);
  ASSERT_NE(get_library_version(), nullptr);
  EXPECT_EQ(get_library_version(), header);
  EXPECT_EQ(get_current_window(), -3);
}

}  // namespace
