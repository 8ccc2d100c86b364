#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/desktop/backend.h"

namespace vesk::desktop::web {

// A dialog of the page while it is open, known to the page's script by its number (never by an
// address, which a later dialog may reuse). It gives its answer once: closed, answered, or
// dismissed as cancelled.
struct PageDialog {
  int id = 0;
  std::string caption;
  std::string text;
  SaveFileRequest request;
  std::function<void()> closed;                              // a message box
  std::function<void(std::optional<std::string>)> answered;  // a save dialog
  std::string refusal;  // why the last name tried cannot be used
};

// Any thread: keeps the dialog until it answers; its number.
int register_dialog(std::shared_ptr<PageDialog> dialog);
// Any thread: takes the dialog out if it is still open (null once it answered).
std::shared_ptr<PageDialog> take_dialog(int id);
// Main thread: the dialog, still open, or null.
std::shared_ptr<PageDialog> find_dialog(int id);

}  // namespace vesk::desktop::web
