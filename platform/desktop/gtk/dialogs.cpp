#include "platform/desktop/gtk/dialogs.h"

#include <gtk/gtk.h>

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <utility>

#include "platform/desktop/gtk/gtk_handles.h"

namespace vesk::desktop::gtk {

namespace {

// A modal question or notice the dialog is waiting on, or null. (The toolkit's own error notices
// inside the file chooser run a loop of their own.)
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

// Cancels the slot's dialog. One waiting on a question of its own is not destroyed under that
// question: the question is answered first, and the dialog once it has gone.
gboolean cancel_dialog(gpointer data) {
  auto* slot = static_cast<std::shared_ptr<DialogSlot>*>(data);
  if (GtkWidget* dialog = (*slot)->dialog) {
    if (GtkWidget* question = open_question_of(dialog)) {
      gtk_dialog_response(GTK_DIALOG(question), GTK_RESPONSE_CANCEL);
      return G_SOURCE_CONTINUE;
    }
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  }
  delete slot;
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
  SaveFileRequest request;
  std::function<void(std::optional<std::string>)> done;
};

// Closes the save dialog with its answer. The dialog takes `save` with it.
void finish_save(GtkWidget* dialog, SaveDialog* save, std::optional<std::string> path) {
  auto done = std::move(save->done);
  gtk_widget_destroy(dialog);
  done(std::move(path));
}

// Says in a box over the save dialog why a name cannot be used; the dialog stays open.
void show_notice(GtkWidget* dialog, const std::string& text) {
  GtkWidget* notice = gtk_message_dialog_new(
      GTK_WINDOW(dialog), GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", text.c_str());
  connect(
      notice, "response", +[](GtkWidget* box, gint, gpointer) { gtk_widget_destroy(box); },
      nullptr);
  gtk_window_present(GTK_WINDOW(notice));
}

struct ReplaceQuestion {
  GtkWidget* dialog;  // the save dialog, which outlives its question
  SaveDialog* save;
  std::string path;
};

void on_replace_response(GtkDialog* question, gint response, ReplaceQuestion* asked) {
  GtkWidget* dialog = asked->dialog;
  SaveDialog* save = asked->save;
  std::string path = asked->path;
  gtk_widget_destroy(GTK_WIDGET(question));
  // Anything but Replace goes back to the save dialog, the file untouched.
  if (response == GTK_RESPONSE_ACCEPT) finish_save(dialog, save, std::move(path));
}

// Asks before the save replaces `path`, in a question over the save dialog; the dialog stays open
// meanwhile, and after a No.
void ask_to_replace(GtkWidget* dialog, SaveDialog* save, const std::string& path) {
  OwnedString base(g_path_get_basename(path.c_str()));
  OwnedString folder(g_path_get_dirname(path.c_str()));
  OwnedString folder_base(g_path_get_basename(folder.get()));
  GtkWidget* question = gtk_message_dialog_new(
      GTK_WINDOW(dialog), GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE,
      "A file named \xE2\x80\x9C%s\xE2\x80\x9D already exists.  Do you want to replace it?",
      base.get());
  gtk_message_dialog_format_secondary_text(
      GTK_MESSAGE_DIALOG(question),
      "The file already exists in \xE2\x80\x9C%s\xE2\x80\x9D.  Replacing it will overwrite its "
      "contents.",
      folder_base.get());
  gtk_dialog_add_buttons(GTK_DIALOG(question), "_Cancel", GTK_RESPONSE_CANCEL, "_Replace",
                         GTK_RESPONSE_ACCEPT, nullptr);
  // Enter alone does not replace a file.
  gtk_dialog_set_default_response(GTK_DIALOG(question), GTK_RESPONSE_CANCEL);
  connect_owned(question, "response", on_replace_response,
                std::make_unique<ReplaceQuestion>(ReplaceQuestion{dialog, save, path}));
  gtk_window_present(GTK_WINDOW(question));
}

void on_save_response(GtkDialog* dialog, gint response, SaveDialog* save) {
  GtkWidget* widget = GTK_WIDGET(dialog);
  if (response != GTK_RESPONSE_ACCEPT) return finish_save(widget, save, std::nullopt);
  // Null for a file that is not local: nothing the library could write to.
  OwnedString name(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
  if (!name) return show_notice(widget, "Only a file on this computer can be chosen.");
  if (auto reason = unusable_save_name(save->request, name.get()))
    return show_notice(widget, *reason);
  // The question is about the name that will be written.
  std::string path = save->request.complete_name ? save->request.complete_name(name.get())
                                                 : std::string(name.get());
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    return show_notice(widget, "\xE2\x80\x9C" + path + "\xE2\x80\x9D is a folder.");
  // A link counts as a file, dangling or not: the save writes through it.
  if (::lstat(path.c_str(), &st) == 0) return ask_to_replace(widget, save, path);
  finish_save(widget, save, std::move(path));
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

bool fill_slot(const std::shared_ptr<DialogSlot>& slot, GtkWidget* dialog) {
  if (slot->dismissed) return false;
  slot->dialog = dialog;
  g_signal_connect_data(
      dialog, "destroy",
      reinterpret_cast<GCallback>(
          +[](GtkWidget*, std::shared_ptr<DialogSlot>* held) { (*held)->dialog = nullptr; }),
      new std::shared_ptr<DialogSlot>(slot),
      [](gpointer p, GClosure*) { delete static_cast<std::shared_ptr<DialogSlot>*>(p); },
      GConnectFlags(0));
  return true;
}

void dismiss(const std::shared_ptr<DialogSlot>& slot) {
  slot->dismissed = true;
  if (slot->dialog == nullptr) return;
  auto* held = new std::shared_ptr<DialogSlot>(slot);
  if (cancel_dialog(held) == G_SOURCE_CONTINUE) g_timeout_add(20, cancel_dialog, held);
}

void open_message_box(const std::string& caption, const std::string& text,
                      std::function<void()> done, const std::shared_ptr<DialogSlot>& slot) {
  if (slot->dismissed) return done();
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GtkDialogFlags(0), GTK_MESSAGE_ERROR,
                                             GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  connect_owned(dialog, "response", on_message_box_response,
                std::make_unique<MessageBox>(MessageBox{std::move(done)}));
  fill_slot(slot, dialog);
  gtk_window_present(GTK_WINDOW(dialog));
}

void open_save_dialog(const SaveFileRequest& request,
                      std::function<void(std::optional<std::string>)> done,
                      const std::shared_ptr<DialogSlot>& slot) {
  if (slot->dismissed) return done(std::nullopt);
  // The toolkit's usual title for a dialog that saves a file; nothing of the program's own.
  GtkWidget* dialog =
      gtk_file_chooser_dialog_new("Save As", nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel",
                                  GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  // The dialog asks itself, about the completed name rather than the typed one.
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, FALSE);
  gtk_file_chooser_set_current_name(chooser, "");

  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, request.filter_name.c_str());
  gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_DISPLAY_NAME, has_suffix,
                             g_strdup(request.filter_suffix.c_str()), g_free);
  gtk_file_chooser_add_filter(chooser, filter);

  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  connect_owned(dialog, "response", on_save_response,
                std::make_unique<SaveDialog>(SaveDialog{request, std::move(done)}));
  fill_slot(slot, dialog);
  gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace vesk::desktop::gtk
