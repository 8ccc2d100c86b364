#include "platform/desktop/gtk/toolkit_thread.h"

#define G_SETTINGS_ENABLE_BACKEND
#include <fontconfig/fontconfig.h>
#include <gio/gsettingsbackend.h>
#include <gtk/gtk.h>

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/gtk/display_choice.h"

namespace vesk::desktop::gtk {

namespace {

// How many tasks may wait for the toolkit thread before other threads posting more wait for
// room: with each present coalesced per window, this bounds what a display that does not keep
// up (or a stopped X server) can make pile up, windows being built and destroyed included.
constexpr std::size_t kMaxQueuedTasks = 64;

struct Toolkit {
  std::mutex mutex;              // guards the tasks and the flags; held only to push or take tasks
  std::condition_variable room;  // a task was taken: a poster waiting for room may go on
  std::deque<std::packaged_task<void()>> tasks;
  bool scheduled = false;  // the main loop was woken for the queued tasks
  bool deferred = false;   // the tasks' turn is over until GTK's own work has had its own
  std::atomic<std::thread::id> thread;
  std::once_flag started;
  bool display_open = false;
  std::string why_not;  // which displays could not be opened, when none did
};

// Never destroyed: a window thread may post while exit() runs on another thread.
Toolkit& toolkit() {
  static Toolkit* const instance = new Toolkit;
  return *instance;
}

// The tasks wait for the next turn when theirs is over (see run_tasks); the task source is
// ready whenever some wait otherwise.
bool tasks_ready() {
  Toolkit& t = toolkit();
  std::lock_guard lock(t.mutex);
  return !t.tasks.empty() && !t.deferred;
}

gboolean end_deferral(gpointer) {
  Toolkit& t = toolkit();
  std::lock_guard lock(t.mutex);
  t.deferred = false;
  return G_SOURCE_REMOVE;
}

void run_tasks() {
  Toolkit& t = toolkit();
  const auto end_of_turn = std::chrono::steady_clock::now() + kTaskTurn;
  for (;;) {
    std::packaged_task<void()> task;
    {
      std::lock_guard lock(t.mutex);
      if (t.tasks.empty()) {
        t.scheduled = false;
        return;
      }
      if (std::chrono::steady_clock::now() >= end_of_turn) {
        // The rest waits below GTK's redraw and events, which a source always ready at their
        // own priority would starve; it still runs whenever the toolkit has nothing else.
        t.deferred = true;
        g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, end_deferral, nullptr, nullptr);
        return;
      }
      task = std::move(t.tasks.front());
      t.tasks.pop_front();
    }
    t.room.notify_all();
    task();
  }
}

// The task queue's own source, made once: a post only wakes the main loop (making and attaching
// a source on every wake-up was a fifth of what a present cost the thread that painted). Above
// the priority of GTK's redraw, so that every present queued so far is applied before the next
// frame is drawn.
void attach_task_source() {
  static GSourceFuncs funcs{
      .prepare = [](GSource*, gint* timeout) -> gboolean {
        *timeout = -1;
        return tasks_ready();
      },
      .check = [](GSource*) -> gboolean { return tasks_ready(); },
      .dispatch = [](GSource*, GSourceFunc, gpointer) -> gboolean {
        run_tasks();
        return G_SOURCE_CONTINUE;
      },
      .finalize = nullptr,
      .closure_callback = nullptr,
      .closure_marshal = nullptr,
  };
  GSource* source = g_source_new(&funcs, sizeof(GSource));
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_attach(source, nullptr);
  g_source_unref(source);  // the main context holds it for the life of the process
}

// What keeps GTK quiet in a console program: no accessibility bus, no dconf, no GL probe. GTK
// 3 reads these only from the environment, so they are set where the user has not set them, and
// only while GTK starts: programs the user starts later must not inherit them. setenv and
// unsetenv are not safe beside another thread's getenv, so each happens while no other thread of
// the library runs or reads the environment: the set before the toolkit thread exists, the unset
// while that thread waits for it (see start_toolkit_thread).
class QuietEnvironment {
 public:
  QuietEnvironment() {
    static constexpr const char* kQuiet[][2] = {
        {"NO_AT_BRIDGE", "1"}, {"GSETTINGS_BACKEND", "memory"}, {"GDK_GL", "disable"}};
    for (const auto& [name, value] : kQuiet) {
      if (std::getenv(name) != nullptr) continue;
      if (setenv(name, value, 0) == 0) set_.push_back(name);
    }
  }
  ~QuietEnvironment() {
    for (const char* name : set_) unsetenv(name);
  }
  QuietEnvironment(const QuietEnvironment&) = delete;
  QuietEnvironment& operator=(const QuietEnvironment&) = delete;

 private:
  std::vector<const char*> set_;
};

// The toolkit thread's body: opens the first display of `backends` that opens, says whether
// one did, then serves the main loop for the rest of the process.
void run_toolkit(std::string backends, std::promise<bool> opened,
                 std::future<void> environment_restored) {
  Toolkit& t = toolkit();
  t.thread = std::this_thread::get_id();
  // Every present wakes this thread, and the scheduler would often run it at once on the core of
  // the drawing thread that woke it, which then waits for the whole of the toolkit's copy and the
  // display's work (on a two-core machine it more than doubled the time of a full-window
  // drawing until shown). A batch thread is not favoured on wake-up and keeps its share of the
  // processor. Best effort: where the policy is refused, nothing else changes.
  const sched_param batch{};
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
  // The program's locale is its own (the demo formats numbers with printf).
  gtk_disable_setlocale();
  // Only the displays the environment names, in the order chosen, rather than GDK's own order
  // (Wayland first) and its default Wayland socket. No environment is written for this.
  gdk_set_allowed_backends(backends.c_str());
  if (g_get_prgname() == nullptr) g_set_prgname(program_invocation_short_name);
  if (!gtk_init_check(nullptr, nullptr)) {
    opened.set_value(false);
    return;
  }
  // GSettings picks its backend once, on first use; make that happen while the quiet
  // environment is still set (the file chooser uses it much later).
  g_object_unref(g_settings_backend_get_default());
  attach_task_source();
  opened.set_value(true);
  // The main loop's first turn handles what the display sent meanwhile (settings, the theme),
  // which reads the environment: not before the opener has put it back.
  environment_restored.wait();
  gtk_main();
}

// Runs at exit, whichever thread calls exit(): the toolkit thread is parked inside a task, off
// the display, before the X library's own destructor (which runs after every exit handler)
// frees the locks that thread would take. The process is ending, so the parked thread waits
// for nothing; the exiting thread gives up waiting for it after a while rather than hang.
void park_toolkit_thread() {
  if (on_toolkit_thread()) return;
  auto parked = std::make_shared<std::promise<void>>();
  auto done = parked->get_future();
  // Never waits for room: the toolkit may be stuck on a display that went away.
  post_task(std::packaged_task<void()>([parked] {
              parked->set_value();
              for (;;) pause();
            }),
            false);
  done.wait_for(std::chrono::seconds(2));
}

}  // namespace

bool start_toolkit_thread(std::string* why_not) {
  Toolkit& t = toolkit();
  std::call_once(t.started, [&t] {
    DisplayChoice choice = choose_displays_from_environment();
    t.why_not = std::move(choice.failure);
    if (choice.backends.empty()) return;
    std::promise<void> restored;
    {
      QuietEnvironment quiet;
      std::promise<bool> opened;
      auto answer = opened.get_future();
      try {
        std::thread(run_toolkit, std::move(choice.backends), std::move(opened),
                    restored.get_future())
            .detach();
      } catch (const std::system_error&) {
        t.why_not = "the toolkit's thread cannot be started";
        return;
      }
      // The first window's title needs the font configuration, which takes as long to load as
      // GTK takes to start; fontconfig is thread-safe, so it loads here meanwhile (it only
      // reads the environment, as GTK's start does).
      FcInit();
      t.display_open = answer.get();
    }
    restored.set_value();
    if (!t.display_open) return;
    t.why_not.clear();
    std::atexit(park_toolkit_thread);
    // While the program goes on to ask for its first window: the theme, loaded now rather than
    // when that window is built. Posted only now that the environment is the user's again, so
    // that nothing reads it while it changes.
    post([] { gtk_settings_get_default(); });
  });
  if (!t.display_open && why_not != nullptr) *why_not = t.why_not;
  return t.display_open;
}

bool on_toolkit_thread() {
  return std::this_thread::get_id() == toolkit().thread;
}

void post_task(std::packaged_task<void()> task, bool wait_for_room) {
  Toolkit& t = toolkit();
  bool wake = false;
  {
    std::unique_lock lock(t.mutex);
    // The toolkit thread itself never waits: it is the one that makes room.
    if (wait_for_room && !on_toolkit_thread())
      t.room.wait(lock, [&t] { return t.tasks.size() < kMaxQueuedTasks; });
    t.tasks.push_back(std::move(task));
    wake = !t.scheduled;
    t.scheduled = true;
  }
  if (wake) g_main_context_wakeup(nullptr);
}

}  // namespace vesk::desktop::gtk
