#include "console_wait.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

struct termios saved_settings;
volatile sig_atomic_t settings_changed = 0;

void restore_terminal() {
  if (settings_changed) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
    settings_changed = 0;
  }
}

// A signal that ends the process must not leave the terminal without echo.
void restore_and_reraise(int sig) {
  restore_terminal();
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

void wait_for_key() {
  std::fputs("Press any key to continue . . . ", stdout);
  std::fflush(stdout);

  if (!isatty(STDIN_FILENO)) {
    int c;
    do c = std::getchar();
    while (c != '\n' && c != EOF);
    std::fputc('\n', stdout);
    return;
  }

  if (tcgetattr(STDIN_FILENO, &saved_settings) == 0) {
    static bool handlers_installed = false;
    if (!handlers_installed) {
      std::atexit(restore_terminal);
      for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(sig, restore_and_reraise);
      handlers_installed = true;
    }
    struct termios raw = saved_settings;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    settings_changed = 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  char key;
  while (read(STDIN_FILENO, &key, 1) < 0) {
  }
  restore_terminal();
  std::fputc('\n', stdout);
}
