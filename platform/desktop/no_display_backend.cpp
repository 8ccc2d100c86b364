#include "platform/desktop/no_display_backend.h"

#include <cstdio>

#include "platform/desktop/messages.h"

namespace vesk::desktop {

bool NoDisplayBackend::create_window(Window&) {
  set_last_error_text(reason_);
  return false;
}

int NoDisplayBackend::hit_test(Window&, Point) {
  return HTNOWHERE;
}

DismissDialog NoDisplayBackend::open_message_box(const std::string&, const std::string&,
                                                 std::function<void()> closed) {
  closed();
  return [] {};
}

DismissDialog NoDisplayBackend::open_save_dialog(
    const SaveFileRequest&, std::function<void(std::optional<std::string>)> answered) {
  std::fprintf(stderr, "vesk: no save dialog can be shown: %s\n", reason_.c_str());
  answered(std::nullopt);
  return [] {};
}

DismissDialog NoDisplayBackend::open_print_dialog(std::function<void(printing::Choice)> answered) {
  answered(printing::default_printer());
  return [] {};
}

}  // namespace vesk::desktop
