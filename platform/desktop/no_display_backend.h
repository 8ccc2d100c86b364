#pragma once

#include <string>

#include "platform/desktop/backend.h"

namespace vesk::desktop {

// The backend when a display is required and none opens: every window is refused with the
// reason, so that no program runs unseen when its user asked to see it. With no window there is
// nothing to show, paint or move; boxes and dialogs go to stderr as they do headless.
class NoDisplayBackend final : public Backend {
 public:
  explicit NoDisplayBackend(std::string reason) : reason_(std::move(reason)) {}
  const char* name() const override { return "none"; }
  // False, with last_error_text the reason.
  bool create_window(Window& window) override;
  void show_window(Window&) override {}
  void present(Window&, const Rect&) override {}
  void destroy_window(Window&) override {}
  void minimize_window(Window&) override {}
  void open_system_menu(Window&) override {}
  int hit_test(Window& window, Point screen) override;
  void begin_move_drag(Window&, Point, WParam) override {}
  // Closed at once (its text is on stderr, as every box's).
  DismissDialog open_message_box(const std::string& caption, const std::string& text,
                                 std::function<void()> closed) override;
  // Cancelled at once, saying so on stderr.
  DismissDialog open_save_dialog(const SaveFileRequest& request,
                                 std::function<void(std::optional<std::string>)> answered) override;
  // The default printer, as without a display.
  DismissDialog open_print_dialog(std::function<void(printing::Choice)> answered) override;

 private:
  std::string reason_;
};

}  // namespace vesk::desktop
