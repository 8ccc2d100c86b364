// The GTK backend as a program sees it: chosen when a display can be opened, and quiet about
// it: nothing on standard error, the program's environment and locale as they were; its toolkit
// thread polite to the threads that wake it.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtk/gtk.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "e2e/programs/gtk/toolkit_query.h"
#include "e2e/support/helpers.h"
#include "platform/desktop/backend.h"
#include "platform/desktop/backend_internal.h"
#include "platform/desktop/gtk/toolkit_thread.h"
#include "platform/desktop/queue.h"
#include "platform/desktop/window.h"

namespace vesk::e2e {
namespace {

TEST(GtkBackend, IsChosenWithADisplayAndLeavesNoTrace) {
  VESK_REQUIRE_DISPLAY();
  if (desktop::detail::installed_backend() != nullptr)
    GTEST_SKIP() << "the backend was chosen by an earlier test of this run";
  for (const char* name : {"NO_AT_BRIDGE", "GSETTINGS_BACKEND", "GDK_GL"}) unsetenv(name);
  // GTK would take the locale from here if it set the program's locale.
  setenv("LC_ALL", "C.UTF-8", 1);
  const std::string locale = std::setlocale(LC_ALL, nullptr);

  ::testing::internal::CaptureStderr();
  desktop::Backend& backend = desktop::backend();
  desktop::WindowParams params{
      .title = "Quiet", .titled = true, .left = 30, .top = 30, .width = 320, .height = 200};
  desktop::Window* window = desktop::create_window(params, nullptr);
  ASSERT_NE(window, nullptr) << desktop::last_error_text();
  desktop::show_window(window);
  desktop::update_window(window);
  // Opened by the program, with no input event to start from.
  backend.open_system_menu(*window);
  const bool menu_shown = eventually([] { return shown_system_menu().has_value(); }, kPatience);
  xdotool({"key", "Escape"});
  const bool menu_closed = eventually([] { return !shown_system_menu().has_value(); }, kPatience);
  desktop::destroy_window(window);
  const std::string said = ::testing::internal::GetCapturedStderr();

  EXPECT_STREQ(backend.name(), "gtk");
  EXPECT_TRUE(menu_shown);
  EXPECT_TRUE(menu_closed);
  EXPECT_EQ(said, "") << "the toolkit spoke on standard error";
  for (const char* name : {"NO_AT_BRIDGE", "GSETTINGS_BACKEND", "GDK_GL"})
    EXPECT_EQ(std::getenv(name), nullptr) << name << " was left set";
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), locale);
}

// The toolkit thread must not take the processor from the drawing thread that wakes it with a
// present, yet keep its fair share: a batch thread at the program's own priority.
TEST(GtkBackend, ToolkitThreadGivesWayOnWakeUpAndKeepsItsShare) {
  VESK_REQUIRE_DISPLAY();
  ASSERT_TRUE(desktop::gtk::start_toolkit_thread());
  const auto policy_and_nice = [] {
    return std::pair{sched_getscheduler(0), getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()))};
  };
  const auto [policy, nice] = desktop::gtk::call(policy_and_nice);
  EXPECT_EQ(policy, SCHED_BATCH);
  EXPECT_EQ(nice, policy_and_nice().second);
}

// Tasks run in the order posted, and a burst longer than one turn lets GTK's own work (here an
// idle at the redraw's priority, added before the burst) run between turns instead of after
// the whole burst; the rest of the burst still runs without another post to wake it. How many
// tasks run before the idle depends on how much of the first turn the scheduler gave the
// toolkit thread (on a loaded machine, possibly none): what is certain is that no more tasks
// than one turn holds run before it.
constexpr int kTasks = 40;
constexpr std::chrono::milliseconds kTaskTime{2};  // at least: several turns in all
// A task starts only within its turn, and each takes kTaskTime.
constexpr int kMostInOneTurn = static_cast<int>(desktop::gtk::kTaskTurn / kTaskTime);
static_assert(kMostInOneTurn < kTasks);

TEST(GtkBackend, ABurstOfTasksRunsInOrderAndGivesTheToolkitItsTurn) {
  VESK_REQUIRE_DISPLAY();
  ASSERT_TRUE(desktop::gtk::start_toolkit_thread());
  struct Probe {
    std::vector<int> order;  // on the toolkit thread
    std::atomic<int> ran{0};
    std::atomic<int> ran_before_idle{-1};
  } probe;
  desktop::gtk::call([&probe] {
    const auto idle = [](gpointer data) -> gboolean {
      auto* p = static_cast<Probe*>(data);
      p->ran_before_idle = p->ran.load();
      return G_SOURCE_REMOVE;
    };
    g_idle_add_full(GDK_PRIORITY_REDRAW, idle, &probe, nullptr);
    for (int i = 0; i < kTasks; ++i) {
      desktop::gtk::post([&probe, i] {
        probe.order.push_back(i);
        const auto until = std::chrono::steady_clock::now() + kTaskTime;
        while (std::chrono::steady_clock::now() < until) {
        }
        ++probe.ran;
      });
    }
  });
  ASSERT_TRUE(
      eventually([&] { return probe.ran == kTasks && probe.ran_before_idle >= 0; }, kPatience));
  std::vector<int> expected(kTasks);
  for (int i = 0; i < kTasks; ++i) expected[static_cast<std::size_t>(i)] = i;
  EXPECT_EQ(desktop::gtk::call([&probe] { return probe.order; }), expected);
  EXPECT_LE(probe.ran_before_idle.load(), kMostInOneTurn)
      << "GTK's idle waited for more than one turn of the burst";
}

}  // namespace
}  // namespace vesk::e2e
