// Ending the process while windows are busy: exit() from the program thread while windows
// paint, and the close box of a close_exits window (with an exit handler that closes every
// window) while the program draws. 100 runs each: every one ends with status 0, none hangs.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The wait status of one run, or -1 when it did not end within its time (it is killed then).
int run_once(const std::string& mode) {
  const std::string program = std::string(VESK_BINARY_DIR) + "/tests/graphics_exit_race";
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(mode.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -2;
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(1ms);
  }
}

class ExitPaths : public ::testing::TestWithParam<const char*> {};

TEST_P(ExitPaths, HundredRunsEndWithStatusZero) {
  for (int run = 0; run < 100; ++run) {
    const int status = run_once(GetParam());
    ASSERT_NE(status, -1) << "run " << run << " hung";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "run " << run << ": wait status " << status;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ExitPaths, ::testing::Values("paint", "close_box"));

}  // namespace
