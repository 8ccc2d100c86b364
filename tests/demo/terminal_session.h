#pragma once

// A program run on a terminal of its own (a pseudo-terminal), so that a test can type at it,
// send it signals and read the terminal's settings as the program left them.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vesk::test {

class TerminalSession {
 public:
  explicit TerminalSession(const std::vector<std::string>& argv, bool headless = true) {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      dup2(slave_, 0);
      dup2(slave_, 1);
      dup2(slave_, 2);
      close(master_);
      if (slave_ > 2) close(slave_);
      // Signals that dump core must not leave core files behind.
      struct rlimit no_core {
        0, 0
      };
      setrlimit(RLIMIT_CORE, &no_core);
      if (headless) unsetenv("DISPLAY");
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
    // The test keeps the terminal open itself, so its settings outlive the program.
  }
  ~TerminalSession() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // The terminal's local modes as they are now; nullopt when they cannot be read.
  std::optional<tcflag_t> local_modes() const {
    struct termios t {};
    if (slave_ < 0 || tcgetattr(slave_, &t) != 0) return std::nullopt;
    return t.c_lflag;
  }
  bool raw() const {
    const auto modes = local_modes();
    return modes && (*modes & (ICANON | ECHO)) == 0;
  }
  bool restored() const {
    const auto modes = local_modes();
    return modes && (*modes & (ICANON | ECHO)) == (ICANON | ECHO);
  }

  // Waits until the program has put the terminal in raw mode (it is waiting for a key).
  bool wait_raw(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    // Never true for a program that did not start: its id is no target for a signal.
    if (pid_ <= 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!raw()) {
      drain();
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  bool type(const std::string& bytes) {
    return write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }

  // The exit status as waitpid gives it, once the program ended within the time.
  std::optional<int> wait_end(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
      drain();
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        break;
      }
      if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    drain();
    return status_;
  }

  // Everything the program wrote to the terminal so far.
  const std::string& output() {
    drain();
    return output_;
  }

  // CPU time the program used so far, in clock ticks.
  long cpu_ticks() const {
    FILE* f = std::fopen(("/proc/" + std::to_string(pid_) + "/stat").c_str(), "r");
    if (f == nullptr) return -1;
    char buffer[1024] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    std::string stat(buffer, n);
    // Fields after the command name (in parentheses): utime and stime are the 12th and 13th.
    std::size_t at = stat.rfind(')');
    if (at == std::string::npos) return -1;
    std::vector<long> fields;
    std::size_t pos = at + 2;
    while (pos < stat.size() && fields.size() < 13) {
      const std::size_t end = stat.find(' ', pos);
      fields.push_back(std::atol(stat.substr(pos, end - pos).c_str()));
      if (end == std::string::npos) break;
      pos = end + 1;
    }
    return fields.size() >= 13 ? fields[11] + fields[12] : -1;
  }

 private:
  void drain() {
    char buffer[4096];
    pollfd fd{master_, POLLIN, 0};
    while (poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) != 0) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      output_.append(buffer, static_cast<std::size_t>(n));
    }
  }

  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string output_;
};

// Waits until the terminal's settings are the canonical, echoing ones again.
inline bool eventually_restored(TerminalSession& session,
                                std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!session.restored()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace vesk::test
