// A program of its own: nothing installs a backend, so the first use picks the default one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/desktop/backend.h"
#include "platform/desktop/backend_internal.h"
#include "platform/desktop/headless/headless_backend.h"

namespace vesk::desktop {
namespace {

TEST(DefaultBackend, WithoutADisplayIsHeadlessAndSaysSo) {
  // Nothing in this program installs one; only a repeated run finds it chosen already.
  if (detail::installed_backend()) GTEST_SKIP() << "the backend was chosen by an earlier run";
  ::testing::internal::CaptureStderr();
  Backend& first = backend();
  const std::string said = ::testing::internal::GetCapturedStderr();
  if (std::string(first.name()) != "headless") GTEST_SKIP() << "a display was opened";
  EXPECT_EQ(headless_backend(), &first);
  EXPECT_NE(said.find("no display"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
  // Installed once: later uses and installs change nothing, and say nothing more.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(&backend(), &first);
  EXPECT_FALSE(install_backend(std::make_unique<HeadlessBackend>()));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace vesk::desktop
