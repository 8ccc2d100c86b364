// The GTK backend as a program sees it: chosen when a display can be opened, and quiet about
// it: nothing on standard error, the program's environment and locale as they were; its toolkit
// thread polite to the threads that wake it.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <utility>

#include "e2e/programs/toolkit_query.h"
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

}  // namespace
}  // namespace vesk::e2e
