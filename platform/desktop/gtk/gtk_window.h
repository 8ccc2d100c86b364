#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "platform/desktop/cursor_shape.h"
#include "platform/desktop/gtk/click_tracker.h"
#include "platform/desktop/gtk/gtk_handles.h"
#include "platform/desktop/gtk/system_menu.h"
#include "platform/desktop/input_messages.h"
#include "platform/desktop/pending_present.h"
#include "platform/desktop/window.h"

namespace vesk::desktop {

// The GTK side of one window. Made on the owner thread and then handed to the toolkit thread,
// which alone touches its widgets and deletes it; other threads only read its geometry.
class GtkHostWindow {
 public:
  // Owner thread: takes what it needs of the window's parameters (the title is released when
  // the window is destroyed, which may come before the toolkit thread builds it).
  explicit GtkHostWindow(Window& window);
  ~GtkHostWindow();
  GtkHostWindow(const GtkHostWindow&) = delete;
  GtkHostWindow& operator=(const GtkHostWindow&) = delete;

  // Any thread, before the window is handed to the toolkit thread: makes the surface that
  // holds what the client area shows; false with `error` set when it cannot.
  bool make_surface(std::string& error);

  // Toolkit thread from here to hit_test.
  // Makes the widgets (GTK aborts rather than fail to).
  void build();
  void show();
  // Copies `rect` of `source` (client coordinates) into the client surface and has that
  // rectangle redrawn.
  void update(const Rect& rect, const raster::Bitmap& source);
  // Applies what was presented since the last flush.
  void flush_pending();
  void minimize();
  // The title the window manager and the caption show (UTF-8), and the pointer over the client
  // area; each stays until changed.
  void set_title(const std::string& title);
  void set_cursor(CursorShape shape, bool visible);
  void begin_move_drag(Point screen, std::uint32_t time);
  // What opened the system menu, which decides where it shows: under the menu button, at the
  // pointer for a click on the caption, else (from the keyboard or the program) at the client
  // area's corner with the first entry selected.
  enum class MenuOpener { keyboard, menu_button, caption };
  // Without a trigger event one is made up, since GTK needs one to grab pointer and keyboard.
  void open_system_menu(const GdkEvent* trigger, MenuOpener opener = MenuOpener::keyboard);

  // Any thread: from the geometry last published by the toolkit thread.
  int hit_test(Point screen) const;

  Window& window() { return window_; }
  // Any thread (the one painting, to present).
  PendingPresent& pending() { return pending_; }
  GtkWidget* menu_button() const { return menu_button_; }
  gtk::ClickTracker& clicks() { return clicks_; }
  // Composes the characters typed from the key events (made by build).
  GtkIMContext* input_method() const { return input_method_; }
  // Turns the window's input into its messages.
  InputMessages& input() { return input_; }

 private:
  void build_titlebar(GtkWindow* toplevel);
  void build_frame(GtkWindow* toplevel);
  void publish_geometry();
  // Puts cursor_ on the client area's own window, once it has one.
  void apply_cursor();

  static gboolean on_delete(GtkWidget*, GdkEvent*, GtkHostWindow* self);
  static gboolean on_draw_client(GtkWidget*, cairo_t* cr, GtkHostWindow* self);
  static gboolean on_draw_frame(GtkWidget*, cairo_t* cr, GtkHostWindow* self);
  static gboolean on_configure(GtkWidget*, GdkEvent*, GtkHostWindow* self);
  static void on_client_realized(GtkWidget*, GtkHostWindow* self);
  static gboolean on_focus_gained(GtkWidget*, GdkEvent*, GtkHostWindow* self);
  static void on_client_allocated(GtkWidget*, GdkRectangle*, GtkHostWindow* self);
  static gboolean on_frame_press(GtkWidget*, GdkEventButton* event, GtkHostWindow* self);
  static void on_close_clicked(GtkButton*, GtkHostWindow* self);
  static void on_minimize_clicked(GtkButton*, GtkHostWindow* self);
  static gboolean on_menu_button_press(GtkWidget*, GdkEventButton* event, GtkHostWindow* self);
  static gboolean on_caption_press(GtkWidget*, GdkEventButton* event, GtkHostWindow* self);

  Window& window_;
  std::string title_;  // UTF-8
  gtk::OwnedWidget toplevel_;
  GtkWidget* client_ = nullptr;       // the drawing area, owned by toplevel_
  GtkWidget* header_bar_ = nullptr;   // of a titled window, owned by toplevel_
  GtkWidget* caption_ = nullptr;      // the title's label in the header bar
  GtkWidget* menu_button_ = nullptr;  // in the header bar, as are the next two
  GtkWidget* minimize_button_ = nullptr;
  GtkWidget* close_button_ = nullptr;
  gtk::Surface surface_;  // what the client area shows
  PendingPresent pending_;
  gtk::SystemMenu menu_;
  gtk::ClickTracker clicks_;
  GtkIMContext* input_method_ = nullptr;  // ours: one reference
  InputMessages input_;
  CursorShape cursor_shape_ = CursorShape::arrow;
  bool cursor_visible_ = true;

  // Screen rectangles of the client area and of the whole window.
  mutable std::mutex geometry_mutex_;
  Rect client_on_screen_;
  Rect outer_on_screen_;
};

}  // namespace vesk::desktop
