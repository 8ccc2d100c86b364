#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/eventually.h"

namespace vesk::e2e {

using std::chrono::milliseconds;

// A program a test starts, with a pipe to its standard input and one from its standard
// output (standard error stays the test's). Killed and reaped, by its process id, if it still
// runs when the object goes.
class ChildProcess {
 public:
  // `env_changes`: "NAME=value" to set a variable, "NAME" to start without it (DISPLAY, to
  // run it headless); `working_dir`: where it starts (the test's own when empty).
  explicit ChildProcess(const std::vector<std::string>& argv,
                        const std::vector<std::string>& env_changes = {},
                        const std::string& working_dir = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Writes `line` and a newline to the child's input; false if the child closed it.
  bool send(const std::string& line);
  void close_input();

  // The next line of output, without its newline; nullopt on time-out or end of output.
  std::optional<std::string> read_line(milliseconds timeout);
  // Everything the child writes until it closes its output (or `timeout` passes).
  std::string read_to_end(milliseconds timeout);
  // Reads lines until one satisfies `wanted` and returns it; the lines skipped are appended
  // to `skipped` when given.
  std::optional<std::string> read_until(const std::function<bool(const std::string&)>& wanted,
                                        milliseconds timeout,
                                        std::vector<std::string>* skipped = nullptr);

  // The exit status once the child has ended (128 + signal when a signal ended it); nullopt
  // if it still runs after `timeout`.
  std::optional<int> wait_exit(milliseconds timeout);

 private:
  using Clock = std::chrono::steady_clock;
  // Reads what is there into buffer_; false on time-out or end of output.
  bool fill(Clock::time_point deadline);

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string buffer_;
  std::optional<int> status_;
};

// Runs a program to its end and returns its exit status and standard output.
struct CommandResult {
  int status = -1;
  std::string output;
};
CommandResult run_command(const std::vector<std::string>& argv,
                          milliseconds timeout = milliseconds(20000));

// The tests' one poll, with a pace suited to asking other programs (X tools, the helpers).
inline bool eventually(const std::function<bool()>& condition, milliseconds timeout,
                       milliseconds interval = milliseconds(50)) {
  return test::eventually(condition, timeout, interval);
}

}  // namespace vesk::e2e
