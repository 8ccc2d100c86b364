// The demo's console pause on its own, for tests that drive it through a terminal:
//   wait_probe [nonblocking | background | job]
// waits for one key as the demo does, then prints "left N": how many bytes of input were still
// there for the next program to read.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "console_wait.h"

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  if (std::strcmp(mode, "nonblocking") == 0) {
    fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
  } else if (std::strcmp(mode, "background") == 0) {
    // Out of the terminal's foreground: reading it fails with EIO once SIGTTIN is ignored.
    signal(SIGTTIN, SIG_IGN);
    signal(SIGTTOU, SIG_IGN);
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child > 0) {
      int status = 0;
      waitpid(child, &status, 0);
      return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
    }
    setpgid(0, 0);
  }
  if (std::strcmp(mode, "job") == 0) {
    // As a shell runs a job: a process group of its own in the terminal's foreground, with the
    // parent in the same session, so that stop signals stop it. Prints "child PID".
    signal(SIGTTOU, SIG_IGN);
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child > 0) {
      setpgid(child, child);
      tcsetpgrp(STDIN_FILENO, child);
      int status = 0;
      waitpid(child, &status, 0);
      return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
    }
    setpgid(0, 0);
    signal(SIGTTOU, SIG_DFL);
    std::printf("child %d\n", static_cast<int>(getpid()));
    std::fflush(stdout);
  }
  wait_for_key();
  fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
  char rest[64];
  const ssize_t left = read(STDIN_FILENO, rest, sizeof rest);
  std::printf("left %zd\n", left < 0 ? ssize_t{0} : left);
  return 0;
}
