#include "console_wait.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "key_sequence.h"

namespace {

struct termios saved_settings;
struct termios raw_settings;
volatile sig_atomic_t settings_changed = 0;

// Signals whose default action ends the process (the real-time ones are added at run time).
constexpr std::array kFatalSignals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                                      SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                                      SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                                      SIGPROF, SIGPOLL, SIGPWR,    SIGSYS};

// The rest of a key press comes with its first byte; this covers a slow line or a remote shell.
constexpr int kSequenceWaitMs = 100;

void restore_terminal() {
  if (settings_changed) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
    settings_changed = 0;
  }
}

// A signal that ends the process must not leave the terminal without echo: the settings are put
// back, then the signal is raised again with its default action, so the process ends as it
// would have (status, core dump) and its parent sees the signal.
void restore_and_reraise(int sig) {
  const int saved_errno = errno;
  restore_terminal();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, sig);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  raise(sig);
  errno = saved_errno;
}

void stop_with_terminal_restored(int sig);

void install(int sig, void (*handler)(int), struct sigaction* old) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, old);
}

// Ctrl+Z: the shell gets the terminal as it was; back in the foreground, the wait goes on raw.
void stop_with_terminal_restored(int sig) {
  const int saved_errno = errno;
  const bool was_raw = settings_changed != 0;
  restore_terminal();
  install(sig, SIG_DFL, nullptr);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, sig);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  raise(sig);  // stops here until continued
  install(sig, stop_with_terminal_restored, nullptr);
  if (was_raw) {
    settings_changed = 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw_settings);
  }
  errno = saved_errno;
}

// The handlers of the wait, put in place only where the program left the default action, and
// taken away again when the wait ends.
class WaitSignals {
 public:
  WaitSignals() {
    for (int sig : kFatalSignals) take(sig, restore_and_reraise);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) take(sig, restore_and_reraise);
    take(SIGTSTP, stop_with_terminal_restored);
  }
  ~WaitSignals() {
    for (int sig = 1; sig < NSIG; ++sig) {
      if (taken_[static_cast<std::size_t>(sig)])
        sigaction(sig, &old_[static_cast<std::size_t>(sig)], nullptr);
    }
  }
  WaitSignals(const WaitSignals&) = delete;
  WaitSignals& operator=(const WaitSignals&) = delete;

 private:
  void take(int sig, void (*handler)(int)) {
    auto& old = old_[static_cast<std::size_t>(sig)];
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL ||
        (old.sa_flags & SA_SIGINFO) != 0)
      return;
    install(sig, handler, nullptr);
    taken_[static_cast<std::size_t>(sig)] = true;
  }

  std::array<struct sigaction, NSIG> old_{};
  std::array<bool, NSIG> taken_{};
};

enum class ReadResult { byte, timed_out, ended };

// One byte of standard input. A negative timeout waits as long as it takes. Only an interrupted
// call is tried again; a non-blocking input is waited on with poll; any other error, like the
// end of input, ends the wait.
ReadResult read_byte(unsigned char& byte, int timeout_ms) {
  for (bool ready = timeout_ms < 0;;) {
    if (!ready) {
      pollfd fd{STDIN_FILENO, POLLIN, 0};
      const int polled = poll(&fd, 1, timeout_ms);
      if (polled == 0) return ReadResult::timed_out;
      if (polled < 0 && errno != EINTR) return ReadResult::ended;
      if (polled < 0) continue;
    }
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got == 1) return ReadResult::byte;
    if (got == 0) return ReadResult::ended;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return ReadResult::ended;
    // Non-blocking input with nothing to read: wait for some (as long as allowed).
    ready = false;
    if (timeout_ms < 0) {
      pollfd fd{STDIN_FILENO, POLLIN, 0};
      if (poll(&fd, 1, -1) < 0 && errno != EINTR) return ReadResult::ended;
      ready = true;
    }
  }
}

// Reads one key press whole, so no part of it (the "[A" of an arrow key) is left for the shell.
void read_key_press() {
  std::array<unsigned char, 32> bytes{};
  std::size_t count = 0;
  if (read_byte(bytes[0], -1) != ReadResult::byte) return;
  count = 1;
  while (count < bytes.size() && key_sequence_missing(bytes.data(), count) > 0) {
    if (read_byte(bytes[count], kSequenceWaitMs) != ReadResult::byte) return;
    ++count;
  }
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

  static bool exit_handler_installed = false;
  if (!exit_handler_installed) {
    // exit() from another thread (a close box) while the wait runs.
    std::atexit(restore_terminal);
    exit_handler_installed = true;
  }
  {
    WaitSignals signals;
    if (tcgetattr(STDIN_FILENO, &saved_settings) == 0) {
      raw_settings = saved_settings;
      raw_settings.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
      raw_settings.c_cc[VMIN] = 1;
      raw_settings.c_cc[VTIME] = 0;
      settings_changed = 1;
      tcsetattr(STDIN_FILENO, TCSANOW, &raw_settings);
    }
    read_key_press();
    restore_terminal();
  }
  std::fputc('\n', stdout);
}
