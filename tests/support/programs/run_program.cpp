/*
 * Starts a program with posix_spawnp, polls until it ends or its time is up, and returns its
 * status with what it wrote. Output and errors go to two files in a fresh temporary folder, read
 * after the wait and then removed with it. The argument and environment arrays point into local
 * string vectors, which must stay unchanged until the spawn call returns.
 */
#include "support/programs/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/files.h"

extern char** environ;

namespace vesk::test {

std::vector<std::string> changed_environment(const std::vector<std::string>& changes) {
  auto name_of = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool changed = false;
    // Names are compared whole, up to the '=': a change "PATH" or "PATH=/x" drops the entry
    // "PATH=/bin" but leaves "PATHS=1".
    for (const auto& change : changes) changed = changed || name_of(change) == name_of(entry);
    if (!changed) env.push_back(entry);
  }
  for (const auto& change : changes)
    if (change.find('=') != std::string::npos) env.push_back(change);
  return env;
}

std::vector<char*> c_strings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

ProgramRun run_program(const std::vector<std::string>& argv,
                       const std::vector<std::string>& env_changes,
                       std::chrono::milliseconds timeout) {
  namespace fs = std::filesystem;
  std::string folder_template = (fs::temp_directory_path() / "vesk-run-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so the string is the real folder from
  // here on.
  if (mkdtemp(folder_template.data()) == nullptr) return {};
  const fs::path folder = folder_template;
  const std::string output_path = (folder / "output").string();
  const std::string errors_path = (folder / "errors").string();

  // Files rather than pipes: nothing to drain while waiting, and nothing is lost.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A program that reads its input gets end of file at once instead of waiting on the test's own
  // input.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> args = argv;
  std::vector<std::string> env = changed_environment(env_changes);
  auto c_args = c_strings(args);
  auto c_env = c_strings(env);
  pid_t pid = -1;
  const bool started =
      posix_spawnp(&pid, c_args[0], &actions, nullptr, c_args.data(), c_env.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);

  ProgramRun run;
  if (started) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      int raw = 0;
      if (waitpid(pid, &raw, WNOHANG) == pid) {
        // Exit status 3 gives 3; an end by signal 11 gives 139.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        break;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        // This wait reaps the killed child so that no zombie stays behind; its raw status is
        // dropped, which leaves run.status at -1.
        waitpid(pid, &raw, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Read after a timeout too, so what the program wrote before it was killed is still returned.
  run.output = file_bytes(output_path);
  run.errors = file_bytes(errors_path);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return run;
}

}  // namespace vesk::test
