#include "support/programs/privileges.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/programs/run_program.h"

namespace vesk::test {

bool become_unprivileged_user() {
  if (::geteuid() != 0) return false;
  return ::setgroups(0, nullptr) == 0 &&
         ::setresgid(kUnprivilegedGroup, kUnprivilegedGroup, kUnprivilegedGroup) == 0 &&
         ::setresuid(kUnprivilegedUser, kUnprivilegedUser, kUnprivilegedUser) == 0 &&
         ::geteuid() == kUnprivilegedUser;
}

void rerun_as_unprivileged_user() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  ASSERT_NE(test, nullptr);
  const std::string name = std::string(test->test_suite_name()) + "." + test->name();
  std::error_code error;
  const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
  ASSERT_FALSE(error) << "cannot find this test program: " << error.message();
  const std::vector<std::string> as_nobody = {
      "setpriv", "--reuid=" + std::to_string(kUnprivilegedUser),
      "--regid=" + std::to_string(kUnprivilegedGroup), "--clear-groups"};
  // Whether `nobody` may run the program at all (a build folder in a private home may not be).
  auto probe = as_nobody;
  probe.insert(probe.end(), {"test", "-x", program});
  const ProgramRun can = run_program(probe);
  if (can.status != 0)
    GTEST_SKIP() << "needs to run as an unprivileged user, and cannot: `setpriv` "
                 << (can.status == -1 ? "is missing" : "cannot run " + program + " as nobody")
                 << can.errors;

  auto rerun = as_nobody;
  rerun.insert(rerun.end(), {program, "--gtest_filter=" + name, "--gtest_color=no"});
  // The child writes no report of its own over this process's.
  const ProgramRun child = run_program(rerun, {"GTEST_OUTPUT"}, std::chrono::minutes(5));
  const std::string shown = "as nobody:\n" + child.output + child.errors;
  ASSERT_EQ(child.status, 0) << shown;
  if (child.output.find("[  SKIPPED ] " + name) != std::string::npos) GTEST_SKIP() << shown;
  EXPECT_NE(child.output.find("[       OK ] " + name), std::string::npos) << shown;
}

}  // namespace vesk::test
