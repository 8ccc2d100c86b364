#include "platform/desktop/gtk/dialogs.h"

#include <gtk/gtk.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/desktop/gtk/gtk_handles.h"

namespace vesk::desktop::gtk {

namespace {

// Toolkit thread only. The dialogs open for each owner window, and the owners being closed.
struct OwnedDialog {
  const Window* owner;
  GtkWidget* dialog;
};
std::vector<OwnedDialog>& owned_dialogs() {
  static auto* dialogs = new std::vector<OwnedDialog>;
  return *dialogs;
}
std::vector<const Window*>& closing_owners() {
  static auto* owners = new std::vector<const Window*>;
  return *owners;
}

bool owner_closing(const Window* owner) {
  const auto& closing = closing_owners();
  return owner != nullptr && std::find(closing.begin(), closing.end(), owner) != closing.end();
}

void on_owned_dialog_destroy(GtkWidget* dialog, gpointer) {
  std::erase_if(owned_dialogs(), [&](const OwnedDialog& d) { return d.dialog == dialog; });
}

void own_dialog(const Window* owner, GtkWidget* dialog) {
  if (owner == nullptr) return;
  owned_dialogs().push_back({owner, dialog});
  connect(dialog, "destroy", on_owned_dialog_destroy, nullptr);
}

// A modal question the dialog is waiting on (the overwrite confirmation runs a loop of its own
// inside the dialog's response), or null.
GtkWidget* open_question_of(GtkWidget* dialog) {
  GtkWidget* found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* l = toplevels; l != nullptr; l = l->next) {
    auto* window = GTK_WINDOW(l->data);
    if (gtk_window_get_transient_for(window) == GTK_WINDOW(dialog) &&
        gtk_widget_get_visible(GTK_WIDGET(window)) && GTK_IS_DIALOG(window))
      found = GTK_WIDGET(window);
  }
  g_list_free(toplevels);
  return found;
}

// Cancels a dialog. One waiting on its own question is not destroyed under that question's loop:
// the question is answered first, and the dialog once the loop has ended.
gboolean cancel_dialog(gpointer data) {
  auto* dialog = static_cast<GtkWidget*>(data);
  const bool still_open = std::any_of(owned_dialogs().begin(), owned_dialogs().end(),
                                      [&](const OwnedDialog& d) { return d.dialog == dialog; });
  if (still_open) {
    if (GtkWidget* question = open_question_of(dialog)) {
      gtk_dialog_response(GTK_DIALOG(question), GTK_RESPONSE_CANCEL);
      return G_SOURCE_CONTINUE;
    }
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  }
  g_object_unref(dialog);
  return G_SOURCE_REMOVE;
}

struct MessageBox {
  std::function<void()> done;
};

void on_message_box_response(GtkDialog* dialog, gint, MessageBox* box) {
  auto done = std::move(box->done);
  gtk_widget_destroy(GTK_WIDGET(dialog));
  done();
}

struct SaveDialog {
  std::size_t max_length;
  std::function<void(std::optional<std::string>)> done;
};

void on_save_response(GtkDialog* dialog, gint response, SaveDialog* save) {
  std::optional<std::string> path;
  if (response == GTK_RESPONSE_ACCEPT) {
    // Null for a file that is not local: nothing the library could write to.
    OwnedString name(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
    OwnedString folder(name ? g_path_get_dirname(name.get()) : nullptr);
    struct stat st;
    const bool folder_exists = folder && ::stat(folder.get(), &st) == 0 && S_ISDIR(st.st_mode);
    if (name && folder_exists && std::strlen(name.get()) <= save->max_length) path = name.get();
  }
  auto done = std::move(save->done);
  gtk_widget_destroy(GTK_WIDGET(dialog));
  done(std::move(path));
}

gboolean has_suffix(const GtkFileFilterInfo* info, gpointer suffix) {
  const char* name = info->display_name;
  const char* wanted = static_cast<const char*>(suffix);
  if (name == nullptr) return FALSE;
  const std::size_t length = std::strlen(name);
  const std::size_t suffix_length = std::strlen(wanted);
  return length >= suffix_length && g_ascii_strcasecmp(name + length - suffix_length, wanted) == 0;
}

}  // namespace

void open_message_box(const std::string& caption, const std::string& text,
                      std::function<void()> done, const Window* owner) {
  if (owner_closing(owner)) return done();
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GtkDialogFlags(0), GTK_MESSAGE_ERROR,
                                             GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  connect_owned(dialog, "response", on_message_box_response,
                std::make_unique<MessageBox>(MessageBox{std::move(done)}));
  own_dialog(owner, dialog);
  gtk_window_present(GTK_WINDOW(dialog));
}

void open_save_dialog(const SaveFileRequest& request,
                      std::function<void(std::optional<std::string>)> done) {
  if (owner_closing(request.owner)) return done(std::nullopt);
  // The toolkit's usual title for a dialog that saves a file; nothing of the program's own.
  GtkWidget* dialog =
      gtk_file_chooser_dialog_new("Save As", nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel",
                                  GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_set_current_name(chooser, "");

  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, request.filter_name.c_str());
  gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_DISPLAY_NAME, has_suffix,
                             g_strdup(request.filter_suffix.c_str()), g_free);
  gtk_file_chooser_add_filter(chooser, filter);

  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  connect_owned(dialog, "response", on_save_response,
                std::make_unique<SaveDialog>(SaveDialog{request.max_length, std::move(done)}));
  own_dialog(request.owner, dialog);
  gtk_window_present(GTK_WINDOW(dialog));
}

void close_dialogs_of(const Window* owner) {
  if (owner == nullptr) return;
  if (!owner_closing(owner)) closing_owners().push_back(owner);
  for (const OwnedDialog& d : std::vector<OwnedDialog>(owned_dialogs())) {
    if (d.owner != owner) continue;
    g_object_ref(d.dialog);
    if (cancel_dialog(d.dialog) == G_SOURCE_CONTINUE) g_timeout_add(20, cancel_dialog, d.dialog);
  }
}

void forget_dialog_owner(const Window* owner) {
  std::erase(closing_owners(), owner);
}

}  // namespace vesk::desktop::gtk
