// A program of its own: it installs a backend of its own before anything else, so it can see
// what the window layer asks of a backend and make creation fail.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/backend.h"
#include "platform/desktop/headless/headless_backend.h"
#include "platform/desktop/messages.h"
#include "platform/desktop/queue.h"

namespace vesk::desktop {
namespace {

class RecordingBackend final : public Backend {
 public:
  const char* name() const override { return "recording"; }
  bool create_window(Window& window) override {
    if (window.params().title == "fail") {
      set_last_error_text("No room for another window");
      return false;
    }
    if (window.params().title == "fail quietly") return false;
    log("create " + window.params().title);
    return true;
  }
  void show_window(Window& window) override { log("show " + window.params().title); }
  void present(Window& window, const Rect& rect) override {
    if (window.params().title == "present fails") throw std::bad_alloc();
    log("present " + ::testing::PrintToString(rect));
  }
  void destroy_window(Window& window) override { log("destroy " + window.params().title); }
  void minimize_window(Window&) override { log("minimize"); }
  void open_system_menu(Window&) override { log("menu"); }
  int hit_test(Window&, Point) override { return HTCLIENT; }
  void begin_move_drag(Window&, Point, WParam) override { log("drag"); }
  DismissDialog open_message_box(const std::string&, const std::string&,
                                 std::function<void()> closed) override {
    closed();
    return [] {};
  }
  DismissDialog open_save_dialog(
      const SaveFileRequest&, std::function<void(std::optional<std::string>)> answered) override {
    answered(std::nullopt);
    return [] {};
  }
  DismissDialog open_print_dialog(std::function<void(printing::Choice)> answered) override {
    answered(printing::Choice{});
    return [] {};
  }

  std::vector<std::string> take_log() {
    std::lock_guard lock(mutex_);
    return std::exchange(log_, {});
  }

 private:
  void log(std::string entry) {
    std::lock_guard lock(mutex_);
    log_.push_back(std::move(entry));
  }
  std::mutex mutex_;
  std::vector<std::string> log_;
};

RecordingBackend* recording = nullptr;

class InstallRecording : public ::testing::Environment {
 public:
  void SetUp() override {
    auto b = std::make_unique<RecordingBackend>();
    recording = b.get();
    ASSERT_TRUE(install_backend(std::move(b)));
  }
};
::testing::Environment* const install_recording =
    ::testing::AddGlobalTestEnvironment(new InstallRecording);

WindowParams named(std::string title) {
  return {.title = std::move(title), .titled = true, .left = 0, .top = 0, .width = 8, .height = 4};
}

TEST(Backend, TheFirstInstalledStays) {
  EXPECT_EQ(&backend(), recording);
  EXPECT_FALSE(install_backend(std::make_unique<HeadlessBackend>()));
  EXPECT_FALSE(install_backend(nullptr));
  EXPECT_EQ(&backend(), recording);
  EXPECT_EQ(headless_backend(), nullptr);
  EXPECT_EQ(use_headless_backend(), nullptr);
}

TEST(Backend, FailedCreationGivesNullAndTheBackendsText) {
  recording->take_log();
  EXPECT_EQ(create_window(named("fail"), nullptr), nullptr);
  EXPECT_EQ(last_error_text(), "No room for another window");
  // A backend that gives no reason still leaves a text behind, not the stale one.
  EXPECT_EQ(create_window(named("fail quietly"), nullptr), nullptr);
  EXPECT_FALSE(last_error_text().empty());
  EXPECT_NE(last_error_text(), "No room for another window");
  EXPECT_TRUE(recording->take_log().empty());
}

TEST(Backend, WindowLifeGoesThroughTheBackend) {
  recording->take_log();
  Window* w = create_window(named("a"), nullptr);
  ASSERT_NE(w, nullptr);
  show_window(w);
  update_window(w);  // the default procedure paints the whole client area
  w->invalidate(Rect{1, 1, 2, 3});
  update_window(w);
  default_window_procedure(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  destroy_window(w);
  show_window(w);  // dead: the backend hears nothing more
  const std::vector<std::string> expected = {
      "create a", "show a",   "present (0, 0, 8, 4)", "present (1, 1, 2, 3)",
      "minimize", "destroy a"};
  EXPECT_EQ(recording->take_log(), expected);
}

TEST(Backend, AnEmptyPaintShowsNothing) {
  Window* w = create_window(named("b"), nullptr);
  ASSERT_NE(w, nullptr);
  recording->take_log();
  w->end_paint(w->begin_paint());
  EXPECT_TRUE(recording->take_log().empty());
  destroy_window(w);
}

// A backend out of memory for its copy of the screen: the paint still ends, so the next one and
// the window's destruction do not wait for it.
TEST(Backend, APaintWhosePresentThrowsStillEnds) {
  Window* w = create_window(named("present fails"), nullptr);
  ASSERT_NE(w, nullptr);
  w->invalidate(Rect{0, 0, 2, 2});
  const PaintContext paint = w->begin_paint();
  EXPECT_THROW(w->end_paint(paint), std::bad_alloc);
  ASSERT_TRUE(w->wait_until_painted(std::chrono::milliseconds(0)));
  destroy_window(w);
  EXPECT_FALSE(w->alive());
}

}  // namespace
}  // namespace vesk::desktop
