// What a busy program costs the toolkit: memory stays flat while the X server reads nothing,
// and a burst of windows opened and closed leaves the others painted and closable.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/support/helpers.h"
#include "support/programs/process_usage.h"

namespace vesk::e2e {
namespace {

using test::resident_bytes;

// An X server of the test's own, which it may stop; stopped by its process id at the end.
class PrivateServer {
 public:
  PrivateServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~PrivateServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGCONT);
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  PrivateServer(const PrivateServer&) = delete;
  PrivateServer& operator=(const PrivateServer&) = delete;
  const std::string& display() const { return display_; }
  void stop() {
    if (pid_ > 0) kill(pid_, SIGSTOP);
  }
  void go_on() {
    if (pid_ > 0) kill(pid_, SIGCONT);
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Runs `mode` of the flood program on a private server, stops the server and returns how much
// the program's resident memory grew over the next three seconds.
std::int64_t growth_while_the_server_is_stopped(const std::string& mode) {
  PrivateServer server;
  EXPECT_FALSE(server.display().empty()) << "no private X server";
  if (server.display().empty()) return -1;
  Helper flood({built("tests/e2e_flood"), mode}, {}, {"DISPLAY=" + server.display()});
  EXPECT_EQ(flood.next_line(), "ready");
  // open_close starts its burst once it has answered this; draw needs no word to start.
  if (mode == "open_close") EXPECT_TRUE(flood.ask("point main close", true).starts_with("point "));
  std::this_thread::sleep_for(500ms);
  server.stop();
  std::this_thread::sleep_for(500ms);
  const std::int64_t before = resident_bytes(flood.pid());
  std::int64_t most = before;
  for (int i = 0; i < 30; ++i) {
    std::this_thread::sleep_for(100ms);
    most = std::max(most, resident_bytes(flood.pid()));
  }
  server.go_on();
  return most - before;
}

TEST(ToolkitLoad, DrawingWhileTheServerReadsNothingKeepsMemoryFlat) {
  VESK_REQUIRE_DISPLAY();
  // Unbounded, this grew by about 130 MB a second; what is allowed is the work in flight.
  EXPECT_LT(growth_while_the_server_is_stopped("draw"), std::int64_t{32} << 20);
}

TEST(ToolkitLoad, OpeningAndClosingWhileTheServerReadsNothingKeepsMemoryFlat) {
  VESK_REQUIRE_DISPLAY();
  EXPECT_LT(growth_while_the_server_is_stopped("open_close"), std::int64_t{32} << 20);
}

TEST(ToolkitLoad, ABurstOfWindowsLeavesTheOthersPaintedAndClosable) {
  VESK_REQUIRE_DISPLAY();
  Helper flood({built("tests/e2e_flood"), "open_close"});
  ASSERT_EQ(flood.next_line(), "ready");
  const auto main = wait_for_window(flood.pid(), kPatience, "^main$");
  ASSERT_TRUE(main);
  const auto button = flood.point("point main close");
  ASSERT_TRUE(button) << "no close button";
  // Colour 12 is light red: the whole client area shows it while the burst goes on.
  raster::Bitmap red(300, 200);
  red.fill(0xFF8080);
  EXPECT_TRUE(wait_until_shown(*main, red)) << "the main window was not painted";
  // The close button: the process ends with 0.
  ASSERT_TRUE(click_at(*button));
  const auto status = flood.process().wait_exit(kPatience);
  ASSERT_TRUE(status) << "the close box did nothing";
  EXPECT_EQ(*status, 0);
}

TEST(ToolkitLoad, TwoHundredWindowsGiveBackThreadsDescriptorsAndMemory) {
  VESK_REQUIRE_DISPLAY();
  Helper flood({built("tests/e2e_flood"), "cycle"});
  ASSERT_EQ(flood.next_line(), "ready");
  const auto line = flood.next_line(60s);
  ASSERT_TRUE(line) << "the 200 windows took too long";
  std::istringstream in(*line);
  std::string threads_word, fds_word, rss_word;
  std::size_t threads_before = 0, threads_after = 0, fds_before = 0, fds_after = 0;
  std::int64_t rss_before = 0, rss_after = 0;
  ASSERT_TRUE(in >> threads_word >> threads_before >> threads_after >> fds_word >> fds_before >>
              fds_after >> rss_word >> rss_before >> rss_after)
      << *line;
  EXPECT_LE(threads_after, threads_before);
  EXPECT_EQ(fds_after, fds_before);
#if !defined(__SANITIZE_ADDRESS__)  // whose allocator holds freed memory back on purpose
  // The toolkit's caches (fonts, theme, pixmaps) settle in the warm-up; 200 windows may leave
  // 16 MB at most beyond them.
  EXPECT_LT(rss_after - rss_before, std::int64_t{16} << 20) << *line;
#endif
}

}  // namespace
}  // namespace vesk::e2e
