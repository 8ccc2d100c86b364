#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/desktop/backend.h"

namespace vesk::desktop::gtk {

// Toolkit thread. Each shows its dialog and returns at once; `done` runs on the toolkit thread
// when the user has closed it. No nested main loop: the toolkit thread goes on serving every
// other window meanwhile.

// An error box: the caption as its title, the text, an OK button.
void open_message_box(const std::string& caption, const std::string& text,
                      std::function<void()> done);

// A save dialog with one filter that matches the request's suffix in any case, an empty name
// and overwrite confirmation. `done` gets the chosen local path, or nullopt when the user
// cancelled or chose a name longer than request.max_length bytes.
void open_save_dialog(const SaveFileRequest& request,
                      std::function<void(std::optional<std::string>)> done);

}  // namespace vesk::desktop::gtk
