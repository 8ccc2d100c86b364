#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/desktop/backend.h"

namespace vesk::desktop::gtk {

// Toolkit thread only: a dialog that a backend call opened, while it is open. The backend keeps
// it to dismiss the dialog; a dismissal that comes before the dialog was shown keeps it from
// being shown (it is answered as cancelled at once).
struct DialogSlot {
  GtkWidget* dialog = nullptr;
  bool dismissed = false;
};

// Toolkit thread. Each shows its dialog and returns at once; `done` runs on the toolkit thread
// when it has closed. No nested main loop: the toolkit thread goes on serving every other window
// meanwhile.

// An error box: the caption as its title, the text, an OK button.
void open_message_box(const std::string& caption, const std::string& text,
                      std::function<void()> done, const std::shared_ptr<DialogSlot>& slot);

// A save dialog with one filter that matches the request's suffix in any case and an empty name.
// A name it cannot use (unusable_save_name) keeps it open with a notice that says why; the name
// is then completed (request.complete_name), and a file of the completed name is replaced only
// when the user says so in a question. `done` gets that completed local path, or nullopt when the
// user cancelled or the dialog was dismissed.
void open_save_dialog(const SaveFileRequest& request,
                      std::function<void(std::optional<std::string>)> done,
                      const std::shared_ptr<DialogSlot>& slot);

// Registers `dialog` in `slot` until it is destroyed; false (and the dialog is not to be shown)
// when the slot was dismissed before.
bool fill_slot(const std::shared_ptr<DialogSlot>& slot, GtkWidget* dialog);

// Closes the slot's dialog, if open, as if the user had cancelled it.
void dismiss(const std::shared_ptr<DialogSlot>& slot);

}  // namespace vesk::desktop::gtk
