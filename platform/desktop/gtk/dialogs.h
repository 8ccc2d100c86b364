#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/desktop/backend.h"

namespace vesk::desktop::gtk {

// Toolkit thread. Each shows its dialog and returns at once; `done` runs on the toolkit thread
// when the user has closed it. No nested main loop: the toolkit thread goes on serving every
// other window meanwhile.

// An error box: the caption as its title, the text, an OK button. With an owner, close_dialogs_of
// closes it.
void open_message_box(const std::string& caption, const std::string& text,
                      std::function<void()> done, const Window* owner = nullptr);

// A save dialog with one filter that matches the request's suffix in any case, an empty name
// and overwrite confirmation. `done` gets the chosen local path, or nullopt when the user
// cancelled, chose a name longer than request.max_length bytes or in no existing folder, or
// close_dialogs_of closed it for request.owner.
void open_save_dialog(const SaveFileRequest& request,
                      std::function<void(std::optional<std::string>)> done);

// Closes the dialogs and boxes open for `owner` as cancelled; until forget_dialog_owner, those
// opened for it later are answered at once as cancelled.
void close_dialogs_of(const Window* owner);
// The window is gone: its pointer is no longer looked at.
void forget_dialog_owner(const Window* owner);

}  // namespace vesk::desktop::gtk
