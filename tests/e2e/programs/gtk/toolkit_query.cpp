/*
 * Answers questions about the live GTK widgets by running each query as one closure on the toolkit
 * thread through gtk::call, which hands back plain strings, points or nullopt, so no widget
 * pointer leaves that thread. The queries list the toplevel windows afresh each time, keep those
 * that are mapped and of the wanted kind, and search inside them with a recursive walk. The wait
 * at the end works differently: it posts a task and blocks the caller until an idle queued by that
 * task has run.
 */
#include "toolkit_query.h"

#include <gtk/gtk.h>

#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "platform/desktop/gtk/system_menu.h"
#include "platform/desktop/gtk/toolkit_thread.h"

namespace vesk::e2e {

namespace {

namespace gtk = desktop::gtk;

// Calls `visit` for `widget` and everything inside it, internal children included.
void walk(GtkWidget* widget, const std::function<void(GtkWidget*)>& visit) {
  // Parents are visited before their children, so text built during a walk follows the order of
  // the widget tree.
  visit(widget);
  if (!GTK_IS_CONTAINER(widget)) return;
  std::vector<GtkWidget*> children;
  // forall also reaches internal children, which gtk_container_foreach would skip, such as the
  // title buttons a header bar makes itself.
  gtk_container_forall(
      GTK_CONTAINER(widget),
      [](GtkWidget* child, gpointer out) {
        static_cast<std::vector<GtkWidget*>*>(out)->push_back(child);
      },
      &children);
  for (GtkWidget* child : children) walk(child, visit);
}

void walk_toplevels(const std::function<void(GtkWidget*)>& visit) {
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* l = toplevels; l != nullptr; l = l->next) walk(GTK_WIDGET(l->data), visit);
  // Frees only the list cells; the windows still belong to GTK.
  g_list_free(toplevels);
}

GtkWidget* find_toplevel(const std::string& title) {
  GtkWidget* found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* l = toplevels; l != nullptr; l = l->next) {
    GtkWindow* window = GTK_WINDOW(l->data);
    const char* t = gtk_window_get_title(window);
    // An untitled window yields null, which must not reach the string comparison. When several
    // mapped windows share the title, the last in the list wins.
    if (gtk_widget_get_mapped(GTK_WIDGET(window)) && t != nullptr && title == t)
      found = GTK_WIDGET(window);
  }
  g_list_free(toplevels);
  return found;
}

bool has_style_class(GtkWidget* widget, const char* name) {
  return gtk_style_context_has_class(gtk_widget_get_style_context(widget), name);
}

std::optional<raster::Point> screen_point(GtkWidget* widget, bool centre) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  int x = 0, y = 0;
  // Fails when the two widgets aren't both realized, and the caller then gets nullopt instead of a
  // wrong position.
  if (!gtk_widget_translate_coordinates(
          widget, toplevel, centre ? gtk_widget_get_allocated_width(widget) / 2 : 0,
          centre ? gtk_widget_get_allocated_height(widget) / 2 : 0, &x, &y))
    return std::nullopt;
  // Adds the window's place on the screen: a 30 x 20 button at 600,5 in a window at 100,50 has its
  // centre at 615,15 inside and gives 715,65.
  int origin_x = 0, origin_y = 0;
  gdk_window_get_origin(gtk_widget_get_window(toplevel), &origin_x, &origin_y);
  return raster::Point{origin_x + x, origin_y + y};
}

}  // namespace

std::optional<std::string> shown_system_menu() {
  return gtk::call([]() -> std::optional<std::string> {
    std::optional<std::string> entries;
    walk_toplevels([&](GtkWidget* widget) {
      if (!GTK_IS_MENU(widget) || !gtk_widget_get_mapped(widget) ||
          gtk_widget_get_name(widget) != std::string(gtk::kSystemMenuName))
        return;
      std::string text;
      walk(widget, [&](GtkWidget* item) {
        // A separator is itself a GtkMenuItem, so this test has to come before the general one.
        if (GTK_IS_SEPARATOR_MENU_ITEM(item)) {
          text += text.empty() ? "-" : "|-";
        } else if (GTK_IS_MENU_ITEM(item)) {
          if (!text.empty()) text += '|';
          text += gtk_menu_item_get_label(GTK_MENU_ITEM(item));
        }
      });
      // Set even when the text is empty, so an open menu without entries differs from no menu.
      entries = text;
    });
    return entries;
  });
}

std::optional<raster::Point> widget_point(const std::string& title, const std::string& what) {
  return gtk::call([&]() -> std::optional<raster::Point> {
    GtkWidget* toplevel = find_toplevel(title);
    if (toplevel == nullptr) return std::nullopt;
    GtkWidget* found = nullptr;
    walk(toplevel, [&](GtkWidget* widget) {
      // The walk can't be stopped early, so this keeps the first match and ignores later ones.
      if (found != nullptr) return;
      const bool wanted =
          (what == "menu" && gtk_widget_get_name(widget) == std::string("vesk-menu-button")) ||
          (what == "client" && GTK_IS_DRAWING_AREA(widget)) ||
          (what == "caption" && GTK_IS_HEADER_BAR(widget)) ||
          ((what == "close" || what == "minimize") && GTK_IS_BUTTON(widget) &&
           has_style_class(widget, "titlebutton") && has_style_class(widget, what.c_str()));
      if (wanted) found = widget;
    });
    if (found == nullptr) return std::nullopt;
    return screen_point(found, what != "client");
  });
}

std::optional<std::string> shown_file_filters() {
  return gtk::call([]() -> std::optional<std::string> {
    std::optional<std::string> answer;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* l = toplevels; l != nullptr; l = l->next) {
      GtkWidget* dialog = GTK_WIDGET(l->data);
      if (!GTK_IS_FILE_CHOOSER(dialog) || !gtk_widget_get_mapped(dialog)) continue;
      std::string text;
      GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(dialog));
      for (GSList* f = filters; f != nullptr; f = f->next) {
        if (!text.empty()) text += '|';
        text += gtk_file_filter_get_name(GTK_FILE_FILTER(f->data));
      }
      // The list is the caller's to free, while the filters in it stay with the dialog.
      g_slist_free(filters);
      // What the dialog's filter list shows the user.
      std::string shown = "none";
      walk(dialog, [&](GtkWidget* widget) {
        if (!GTK_IS_COMBO_BOX_TEXT(widget) || !gtk_widget_get_mapped(widget)) return;
        // Returns a fresh copy, or null when nothing is selected; then "none" stays, and g_free
        // accepts null.
        gchar* active = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(widget));
        if (active != nullptr) shown = active;
        g_free(active);
      });
      // Filters A and B with B selected give "A|B shown B".
      answer = text + " shown " + shown;
    }
    g_list_free(toplevels);
    return answer;
  });
}

std::optional<std::string> shown_file_name() {
  return gtk::call([]() -> std::optional<std::string> {
    std::optional<std::string> name;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* l = toplevels; l != nullptr; l = l->next) {
      GtkWidget* dialog = GTK_WIDGET(l->data);
      if (!GTK_IS_FILE_CHOOSER(dialog) || !gtk_widget_get_mapped(dialog)) continue;
      gchar* current = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dialog));
      // A null name becomes an empty string, keeping nullopt for the case that no chooser is
      // shown.
      name = current != nullptr ? current : "";
      g_free(current);
    }
    g_list_free(toplevels);
    return name;
  });
}

std::optional<std::string> shown_message() {
  return gtk::call([]() -> std::optional<std::string> {
    std::optional<std::string> text;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* l = toplevels; l != nullptr; l = l->next) {
      GtkWidget* box = GTK_WIDGET(l->data);
      if (!GTK_IS_MESSAGE_DIALOG(box) || !gtk_widget_get_mapped(box)) continue;
      gchar* main_text = nullptr;
      gchar* secondary = nullptr;
      // Both strings come back as copies to be freed, and the closing nullptr ends the argument
      // list.
      g_object_get(box, "text", &main_text, "secondary-text", &secondary, nullptr);
      text = main_text != nullptr ? main_text : "";
      if (secondary != nullptr && *secondary != '\0') *text += std::string(" | ") + secondary;
      g_free(main_text);
      g_free(secondary);
    }
    g_list_free(toplevels);
    return text;
  });
}

// Must not be called on the toolkit thread, which would then block in the wait and never run the
// idle that ends it.
void wait_until_toolkit_settled() {
  // Shared with the idle, which may still be setting it when the wait below ends.
  auto settled = std::make_shared<std::promise<void>>();
  auto done = settled->get_future();
  gtk::post([settled] {
    g_idle_add_full(
        G_PRIORITY_LOW,
        [](gpointer data) -> gboolean {
          (*static_cast<std::shared_ptr<std::promise<void>>*>(data))->set_value();
          // Runs the idle just once, as a second set_value would throw; GLib then calls the
          // destroy function, which deletes the heap-held shared_ptr.
          return G_SOURCE_REMOVE;
        },
        new std::shared_ptr<std::promise<void>>(settled),
        [](gpointer data) { delete static_cast<std::shared_ptr<std::promise<void>>*>(data); });
  });
  done.wait();
}

}  // namespace vesk::e2e
