#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/backend.h"

namespace vesk::desktop {

// A backend without a display: screens live in memory, nothing is shown. Tests inject input
// and queue the answers that dialogs and menus will give.
class HeadlessBackend final : public Backend {
 public:
  const char* name() const override { return "headless"; }
  bool create_window(Window& window) override;
  void show_window(Window& window) override;
  void present(Window& window, const Rect& rect) override;
  void destroy_window(Window& window) override;
  void minimize_window(Window& window) override;
  void open_system_menu(Window& window) override;
  int hit_test(Window& window, Point screen) override;
  void begin_move_drag(Window& window, Point screen, WParam press) override;
  // Writes "caption: text" to stderr and returns at once.
  void message_box(const std::string& caption, const std::string& text) override;
  // The oldest queued answer; nullopt (cancelled) when none is queued, saying so on stderr.
  // A held answer (hold_save_dialog) keeps the caller waiting, as an open dialog would.
  std::optional<std::string> ask_save_file_name(const SaveFileRequest& request) override;
  void close_dialogs(Window& owner) override;

  // Test controls.
  void queue_save_answer(std::optional<std::string> answer);
  // The next save dialog stays open until release_save_dialog answers it (or close_dialogs
  // closes it).
  void hold_save_dialog();
  // Waits until a held save dialog is open; false on time-out.
  bool wait_for_open_save_dialog(std::chrono::milliseconds timeout);
  void release_save_dialog(std::optional<std::string> answer);
  // The next open_system_menu posts WM_SYSCOMMAND with this id (nothing when none is queued).
  void queue_menu_choice(unsigned id);
  // Posts an input message to the window's owner thread, as a real window system would.
  void inject(Window* window, unsigned message, WParam wparam, LParam lparam);
  std::vector<std::string> message_box_texts() const;
  std::size_t move_drags() const;
  // Where the last move started and the press stamp it was given; nullopt before the first.
  struct MoveDrag {
    Point screen;
    WParam press = 0;
  };
  std::optional<MoveDrag> last_move_drag() const;
  // How many paints the window has shown.
  std::size_t presents(const Window& window) const;
  // Whether the window was shown and not destroyed.
  bool visible(const Window& window) const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::optional<std::string>> save_answers_;
  bool hold_next_ = false;
  // The held dialog, while one is open.
  bool held_open_ = false;
  Window* held_owner_ = nullptr;
  std::optional<std::optional<std::string>> held_answer_;
  std::condition_variable held_cv_;
  std::vector<const Window*> closing_;  // windows whose dialogs are closed
  std::deque<unsigned> menu_choices_;
  std::vector<std::string> message_boxes_;
  std::vector<const Window*> visible_;
  std::size_t move_drags_ = 0;
  std::optional<MoveDrag> last_move_drag_;
  std::map<const Window*, std::size_t> presents_;
};

// The installed backend if it is the headless one, else null.
HeadlessBackend* headless_backend();
// Installs the headless backend if no backend is installed yet; returns the headless backend
// or null when another one was installed first.
HeadlessBackend* use_headless_backend();

}  // namespace vesk::desktop
