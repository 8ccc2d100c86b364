#pragma once

// The one thread that touches GTK. Other threads hand it closures; it runs them in the order
// they were posted, between the events of its main loop, and never waits for any other thread.

#include <chrono>
#include <future>
#include <string>
#include <type_traits>
#include <utility>

namespace vesk::desktop::gtk {

// Starts the toolkit thread on the first call and waits until GTK has opened a display: the X11
// display of DISPLAY, else the Wayland display of WAYLAND_DISPLAY (see display_choice.h); one
// that does not answer within kDisplayPatience is not tried (display_probe.h). True when one
// opened; otherwise `why_not`, when given, says which could not. Later calls give the first
// call's answer.
bool start_toolkit_thread(std::string* why_not = nullptr);

bool on_toolkit_thread();

// How long the toolkit thread runs queued tasks in one turn: a task starts only within its turn,
// and when the turn is over the rest wait until GTK's own pending work (events, redraws, idles
// above the default idle priority) has run, so that a burst of work (windows opened and closed
// in a loop) never starves the painting and the buttons of other windows.
inline constexpr std::chrono::milliseconds kTaskTurn{8};

// Queues `task` for the toolkit thread. When many tasks are queued already, another thread
// waits until the toolkit thread has taken some (unless `wait_for_room` is false); the toolkit
// thread itself never waits.
void post_task(std::packaged_task<void()> task, bool wait_for_room = true);

template <class F>
void post(F&& f) {
  post_task(std::packaged_task<void()>(std::forward<F>(f)));
}

// Runs `f` on the toolkit thread and returns its result, waiting for it. On the toolkit thread
// itself `f` runs at once, as waiting there would never end.
template <class F>
std::invoke_result_t<F> call(F&& f) {
  if (on_toolkit_thread()) return std::forward<F>(f)();
  std::packaged_task<std::invoke_result_t<F>()> task(std::forward<F>(f));
  auto result = task.get_future();
  post_task(std::packaged_task<void()>(std::move(task)));
  return result.get();
}

}  // namespace vesk::desktop::gtk
