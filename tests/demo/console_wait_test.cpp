// The console pause on a real terminal: one key press read whole, no busy waiting whatever
// the input does, and the terminal's settings put back on every way out, signals included.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "demo/terminal_session.h"
#include "key_sequence.h"

namespace vesk::test {
namespace {

// The thread sanitizer takes every signal itself and hands it on at points of its own choosing,
// so a handler that raises its signal again does not end the program as the system would.
#if defined(__SANITIZE_THREAD__)
#define SKIP_UNDER_THREAD_SANITIZER() GTEST_SKIP() << "signals are the thread sanitizer's own"
#else
#define SKIP_UNDER_THREAD_SANITIZER() static_cast<void>(0)
#endif

using namespace std::chrono_literals;

const std::string kProbe = std::string(VESK_BINARY_DIR) + "/tests/demo_wait_probe";
const std::string kMorrow = std::string(VESK_BINARY_DIR) + "/demo/morrow";

std::size_t missing(const std::string& bytes) {
  return key_sequence_missing(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

TEST(KeySequence, SaysWhenOneKeyPressIsComplete) {
  struct Case {
    std::string bytes;
    bool complete;
  };
  const Case cases[] = {
      {"a", true},
      {"\x1b", false},
      {"\x1b[", false},
      {"\x1b[A", true},
      {"\x1b[1;5", false},
      {"\x1b[1;5C", true},
      {"\x1b[15~", true},
      {"\x1bO", false},
      {"\x1bOP", true},
      {"\x1b"
       "a",
       true},
      {"\x1b\x1b", true},
      {"\xc3", false},
      {"\xc3\xa9", true},
      {"\xe2\x82", false},
      {"\xe2\x82\xac", true},
      {"\xc3"
       "a",
       true},
      {"\x1b\xc3", false},
      {"\x1b\xc3\xa9", true},
      {"\x7f", true},
      {std::string(1, '\0'), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(missing(c.bytes) == 0, c.complete) << testing::PrintToString(c.bytes);
  EXPECT_EQ(missing(""), 1u);
}

TEST(ConsoleWait, ReadsTheWholeKeyPressAndLeavesNothingForTheShell) {
  for (const std::string key : {"a", "\x1b[A", "\x1bOP", "\x1b[15~", "\x1b[1;5C", "\xc3\xa9",
                                "\x1b"
                                "b",
                                "\x1b"}) {
    TerminalSession session({kProbe});
    ASSERT_TRUE(session.wait_raw()) << testing::PrintToString(key);
    ASSERT_TRUE(session.type(key));
    const auto status = session.wait_end();
    ASSERT_TRUE(status) << "still waiting after " << testing::PrintToString(key);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_NE(session.output().find("left 0"), std::string::npos)
        << testing::PrintToString(key) << " -> " << session.output();
    EXPECT_TRUE(session.restored());
  }
}

TEST(ConsoleWait, NonBlockingInputIsWaitedOnWithoutBurningTime) {
  TerminalSession session({kProbe, "nonblocking"});
  ASSERT_TRUE(session.wait_raw());
  const long before = session.cpu_ticks();
  std::this_thread::sleep_for(1s);
  const long used = session.cpu_ticks() - before;
  // A busy loop would take about one second (100 ticks); waiting takes none.
  EXPECT_LT(used, 20) << "clock ticks spent waiting";
  ASSERT_TRUE(session.type("x"));
  const auto status = session.wait_end();
  ASSERT_TRUE(status);
  EXPECT_NE(session.output().find("left 0"), std::string::npos) << session.output();
  EXPECT_TRUE(session.restored());
}

TEST(ConsoleWait, AnInputErrorEndsTheWait) {
  // In the background with SIGTTIN ignored, reading the terminal fails with EIO.
  TerminalSession session({kProbe, "background"});
  const auto status = session.wait_end(20s);
  ASSERT_TRUE(status) << "the wait did not end on EIO";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

TEST(ConsoleWait, EveryFatalSignalRestoresTheTerminalAndStillEndsTheProgram) {
  SKIP_UNDER_THREAD_SANITIZER();
  std::vector<int> signals = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1,
                              SIGUSR2, SIGALRM, SIGABRT, SIGPIPE, SIGRTMIN + 1};
  // The address sanitizer handles SIGSEGV itself, and the pause leaves a program's own handlers
  // alone; without it, the pause takes SIGSEGV as any other.
#if !defined(__SANITIZE_ADDRESS__)
  signals.push_back(SIGSEGV);
#endif
  for (int sig : signals) {
    TerminalSession session({kProbe});
    ASSERT_TRUE(session.wait_raw()) << sig;
    ASSERT_EQ(kill(session.pid(), sig), 0);
    const auto status = session.wait_end();
    ASSERT_TRUE(status) << "signal " << sig << " did not end the program";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sig) << "signal " << sig;
    EXPECT_TRUE(session.restored()) << "signal " << sig << " left the terminal raw";
  }
}

TEST(ConsoleWait, StoppedAndContinuedTheTerminalIsTheShellsMeanwhile) {
  SKIP_UNDER_THREAD_SANITIZER();
  TerminalSession session({kProbe, "job"});
  ASSERT_TRUE(session.wait_raw());
  const std::string& out = session.output();
  const std::size_t at = out.find("child ");
  ASSERT_NE(at, std::string::npos) << out;
  const pid_t child = std::atoi(out.c_str() + at + 6);
  ASSERT_GT(child, 0);
  ASSERT_EQ(kill(child, SIGTSTP), 0);
  EXPECT_TRUE(eventually_restored(session)) << "stopped with the terminal raw";
  ASSERT_EQ(kill(child, SIGCONT), 0);
  EXPECT_TRUE(session.wait_raw()) << "raw again once continued";
  ASSERT_TRUE(session.type("k"));
  const auto status = session.wait_end();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_TRUE(session.restored());
}

// The demo itself, without a display, ended by SIGINT or SIGTERM while it waits: 100 runs of
// each, each ending by the signal within its time and leaving the terminal as it was.
TEST(ConsoleWait, TheDemoEndsCleanlyOnInterruptOrTerminationEveryTime) {
  SKIP_UNDER_THREAD_SANITIZER();
  for (int sig : {SIGINT, SIGTERM}) {
    for (int run = 0; run < 100; ++run) {
      TerminalSession session({kMorrow});
      ASSERT_TRUE(session.wait_raw()) << "run " << run;
      ASSERT_EQ(kill(session.pid(), sig), 0);
      const auto status = session.wait_end();
      ASSERT_TRUE(status) << "hung, signal " << sig << " run " << run;
      ASSERT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sig)
          << "signal " << sig << " run " << run << " status " << *status;
      ASSERT_TRUE(session.restored()) << "signal " << sig << " run " << run;
    }
  }
}

}  // namespace
}  // namespace vesk::test
