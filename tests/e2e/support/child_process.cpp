/*
 * Runs a program with pipes on its standard input and output and exchanges lines with it under
 * time limits. The constructor spawns it, send writes to its input, and the reading methods share
 * one buffer that fill tops up from the output pipe. Each reading method turns its timeout into a
 * deadline first, so several short reads cannot stretch the wait. The exit status is collected
 * once and kept, which tells the destructor whether there is still a process to kill. run_command
 * puts these steps together for a program that needs no input.
 */
#include "e2e/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include "support/programs/run_program.h"

namespace vesk::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Follows the shell's convention: exit code 3 gives 3, and death by SIGKILL (9) gives 128 + 9 =
// 137.
int decode_status(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env_changes,
                           const std::string& working_dir) {
  // A child that has closed its input must fail a write, not kill the test.
  signal(SIGPIPE, SIG_IGN);
  int to_child[2];
  int from_child[2];
  // Close-on-exec keeps the original pipe ends out of the child; the copies made by adddup2 stay
  // open there. If the child inherited the writing end of its own input, it would never see that
  // input end.
  if (pipe2(to_child, O_CLOEXEC) != 0) return;
  if (pipe2(from_child, O_CLOEXEC) != 0) {
    close(to_child[0]);
    close(to_child[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
  if (!working_dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, working_dir.c_str());
  std::vector<std::string> args = argv;
  std::vector<std::string> env = test::changed_environment(env_changes);
  auto c_args = test::c_strings(args);
  auto c_env = test::c_strings(env);
  if (posix_spawnp(&pid_, c_args[0], &actions, nullptr, c_args.data(), c_env.data()) != 0)
    pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop the child's ends: while it held the writing end of the output, reading
  // would never reach the end.
  close(to_child[0]);
  close(from_child[1]);
  input_ = to_child[1];
  output_ = from_child[0];
}

ChildProcess::~ChildProcess() {
  close_input();
  if (output_ >= 0) close(output_);
  // Once the status has been collected the pid may belong to another process, so only an
  // uncollected child is killed and reaped.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    int raw = 0;
    waitpid(pid_, &raw, 0);
  }
}

bool ChildProcess::send(const std::string& line) {
  if (input_ < 0) return false;
  const std::string data = line + "\n";
  std::size_t done = 0;
  // A pipe may take only part of the data at a time, so the rest is written from where the last
  // write stopped.
  while (done < data.size()) {
    const ssize_t n = write(input_, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void ChildProcess::close_input() {
  if (input_ >= 0) close(input_);
  input_ = -1;
}

// Adds one chunk to the buffer. False means the deadline passed, the output ended or reading
// failed; what was buffered before stays.
bool ChildProcess::fill(Clock::time_point deadline) {
  for (;;) {
    if (output_ < 0) return false;
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{output_, POLLIN, 0};
    const int ready = poll(&fd, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char chunk[65536];
    const ssize_t n = read(output_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(output_);
      output_ = -1;
      return false;
    }
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }
}

// Text without a final newline is not returned as a line; it stays in the buffer, where
// read_to_end can still fetch it.
std::optional<std::string> ChildProcess::read_line(milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (const auto end = buffer_.find('\n'); end != std::string::npos) {
      std::string line = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      return line;
    }
    if (!fill(deadline)) return std::nullopt;
  }
}

std::string ChildProcess::read_to_end(milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (fill(deadline)) {
  }
  return std::exchange(buffer_, {});
}

std::optional<std::string> ChildProcess::read_until(
    const std::function<bool(const std::string&)>& wanted, milliseconds timeout,
    std::vector<std::string>* skipped) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // Skipped lines use up the same time limit, so a chatty child cannot prolong the wait.
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    auto line = read_line(left);
    if (!line) return std::nullopt;
    if (wanted(*line)) return line;
    if (skipped) skipped->push_back(*line);
  }
}

std::optional<int> ChildProcess::wait_exit(milliseconds timeout) {
  // waitpid can reap a child only once, so later calls answer from the stored status.
  if (status_) return status_;
  if (pid_ <= 0) return std::nullopt;
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    int raw = 0;
    const pid_t done = waitpid(pid_, &raw, WNOHANG);
    if (done == pid_) {
      status_ = decode_status(raw);
      return status_;
    }
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(milliseconds(10));
  }
}

CommandResult run_command(const std::vector<std::string>& argv, milliseconds timeout) {
  ChildProcess child(argv);
  CommandResult result;
  if (!child.started()) return result;
  child.close_input();
  const auto deadline = Clock::now() + timeout;
  result.output = child.read_to_end(timeout);
  // If reading used up the time, the wait still checks once before giving up with -1; the
  // destructor then kills a child that is still running.
  result.status = child.wait_exit(std::chrono::duration_cast<milliseconds>(deadline - Clock::now()))
                      .value_or(-1);
  return result;
}

}  // namespace vesk::e2e
