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

void NoDisplayBackend::message_box(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

std::optional<std::string> NoDisplayBackend::ask_save_file_name(const SaveFileRequest&) {
  std::fprintf(stderr, "vesk: no save dialog can be shown: %s\n", reason_.c_str());
  return std::nullopt;
}

}  // namespace vesk::desktop
