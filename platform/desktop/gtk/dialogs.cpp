#include "platform/desktop/gtk/dialogs.h"

#include <gtk/gtk.h>

#include <cstring>
#include <memory>
#include <utility>

#include "platform/desktop/gtk/gtk_handles.h"

namespace vesk::desktop::gtk {

namespace {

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
    if (name && std::strlen(name.get()) <= save->max_length) path = name.get();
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
                      std::function<void()> done) {
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GtkDialogFlags(0), GTK_MESSAGE_ERROR,
                                             GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  connect_owned(dialog, "response", on_message_box_response,
                std::make_unique<MessageBox>(MessageBox{std::move(done)}));
  gtk_window_present(GTK_WINDOW(dialog));
}

void open_save_dialog(const SaveFileRequest& request,
                      std::function<void(std::optional<std::string>)> done) {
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
  gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace vesk::desktop::gtk
