#include "platform/desktop/gtk/gtk_window.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/desktop/gtk/caption_buttons.h"
#include "platform/desktop/gtk/window_input.h"
#include "platform/desktop/messages.h"
#include "platform/desktop/queue.h"

namespace vesk::desktop {

using gtk::connect;

namespace {

// The frame of a window without caption, in pixels on each side.
constexpr int kFrameWidth = 3;
// No caption shows more characters than this; a longer title would only cost time to lay out.
constexpr std::size_t kMaxCaptionBytes = 4096;

// A titled window is its header bar over its client area and nothing else: no frame of the
// toolkit's around them, which would widen the window and shift it from where it was put (the
// toolkit places a window's frame, not its corner, at the position asked for).
constexpr const char* kWindowStyle =
    "window.vesk-window decoration, window.vesk-window.solid-csd decoration {"
    " margin: 0; padding: 0; border-width: 0; border-radius: 0; box-shadow: none; }"
    "window.vesk-window.csd, window.vesk-window.solid-csd { margin: 0; padding: 0; }"
    "window.vesk-window headerbar { border-radius: 0; }";

// Toolkit thread, once: the style of every window of this library (by its style class).
void install_window_style() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, kWindowStyle, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

// At most `bytes` bytes of UTF-8 text, cut between characters.
std::string utf8_prefix(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return std::string(text);
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0u) == 0x80u) --bytes;
  return std::string(text.substr(0, bytes));
}

}  // namespace

GtkHostWindow::GtkHostWindow(Window& window)
    : window_(window),
      title_(utf8_prefix(window.params().title, kMaxCaptionBytes)),
      input_(window) {}

GtkHostWindow::~GtkHostWindow() {
  menu_ = {};
  if (!toplevel_) return;
  // Destroying the widgets emits signals (focus, unmapping); none may reach a half-destroyed
  // object.
  g_signal_handlers_disconnect_by_data(toplevel_.get(), this);
  g_signal_handlers_disconnect_by_data(client_, this);
  for (GtkWidget* button : {menu_button_, minimize_button_, close_button_}) {
    if (button) g_signal_handlers_disconnect_by_data(button, this);
  }
  if (input_method_) {
    g_signal_handlers_disconnect_by_data(input_method_, this);
    gtk_im_context_set_client_window(input_method_, nullptr);
    g_object_unref(input_method_);
  }
  toplevel_.reset();
}

bool GtkHostWindow::make_surface(std::string& error) {
  const WindowParams& params = window_.params();
  surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, params.width, params.height));
  if (const cairo_status_t status = cairo_surface_status(surface_.get());
      status != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(status);
    surface_.reset();
    return false;
  }
  return true;
}

void GtkHostWindow::build() {
  const WindowParams& params = window_.params();
  toplevel_ = gtk::adopt_widget(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  GtkWindow* toplevel = GTK_WINDOW(toplevel_.get());
  install_window_style();
  gtk_style_context_add_class(gtk_widget_get_style_context(toplevel_.get()), "vesk-window");
  gtk_window_set_title(toplevel, title_.c_str());
  gtk_window_set_resizable(toplevel, FALSE);

  client_ = gtk_drawing_area_new();
  gtk_widget_set_size_request(client_, params.width, params.height);
  // A caption wider than the client area must not stretch the client area.
  gtk_widget_set_halign(client_, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(client_, GTK_ALIGN_START);
  gtk_container_add(GTK_CONTAINER(toplevel), client_);
  connect(client_, "draw", on_draw_client, this);
  connect(client_, "size-allocate", on_client_allocated, this, true);
  connect(client_, "realize", on_client_realized, this, true);
  gtk::connect_client_input(*this, client_);

  if (params.titled) {
    build_titlebar(toplevel);
  } else {
    build_frame(toplevel);
  }
  // The desktop's input method, whichever the user chose (the built-in one composes dead keys
  // and Compose sequences).
  input_method_ = gtk_im_multicontext_new();
  gtk_im_context_set_use_preedit(input_method_, FALSE);
  gtk::connect_key_input(*this, toplevel_.get());
  connect(toplevel, "delete-event", on_delete, this);
  connect(toplevel, "configure-event", on_configure, this);
  // The loss of the focus is posted with the key input (which it releases); its gain here.
  connect(toplevel, "focus-in-event", on_focus_gained, this);
  gtk_window_move(toplevel, params.left, params.top);

  gtk_widget_realize(toplevel_.get());
  gtk_im_context_set_client_window(input_method_, gtk_widget_get_window(toplevel_.get()));
  // Told to the window manager as well, so that it offers no maximizing or resizing.
  gdk_window_set_functions(gtk_widget_get_window(toplevel_.get()),
                           GdkWMFunction(GDK_FUNC_MOVE | GDK_FUNC_MINIMIZE | GDK_FUNC_CLOSE));
}

void GtkHostWindow::build_titlebar(GtkWindow* toplevel) {
  header_bar_ = gtk_header_bar_new();
  GtkHeaderBar* bar = GTK_HEADER_BAR(header_bar_);
  // The window takes its name from the header bar's title (the caption shows the label below).
  gtk_header_bar_set_title(bar, title_.c_str());
  // The caption: the title cut short with an ellipsis to whatever room the client area's width
  // leaves. The label sits in a viewport that asks for no width of its own, so that a long
  // title never widens the window; expanding, it takes all the room there is.
  GtkWidget* label = gtk_label_new(title_.c_str());
  caption_ = label;
  gtk_label_set_single_line_mode(GTK_LABEL(label), TRUE);
  gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
  gtk_style_context_add_class(gtk_widget_get_style_context(label), "title");
  GtkWidget* room = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(room), GTK_POLICY_EXTERNAL, GTK_POLICY_NEVER);
  gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(room), TRUE);
  gtk_widget_set_hexpand(room, TRUE);
  gtk_container_add(GTK_CONTAINER(room), label);
  gtk_header_bar_set_custom_title(bar, room);

  menu_button_ = gtk::make_caption_button(gtk::CaptionSymbol::menu);
  gtk_widget_set_name(menu_button_, "vesk-menu-button");
  gtk_widget_set_tooltip_text(menu_button_, "System menu");
  connect(menu_button_, "button-press-event", on_menu_button_press, this);
  gtk_header_bar_pack_start(bar, menu_button_);

  // Packed from the right edge inwards: close, then minimize.
  close_button_ = gtk::make_caption_button(gtk::CaptionSymbol::close);
  connect(close_button_, "clicked", on_close_clicked, this);
  gtk_header_bar_pack_end(bar, close_button_);
  minimize_button_ = gtk::make_caption_button(gtk::CaptionSymbol::minimize);
  connect(minimize_button_, "clicked", on_minimize_clicked, this);
  gtk_header_bar_pack_end(bar, minimize_button_);

  gtk_widget_show_all(header_bar_);
  gtk_window_set_titlebar(toplevel, header_bar_);
  // The caption's right button opens this window's system menu, not GTK's own window menu.
  connect(toplevel, "button-press-event", on_caption_press, this);
}

void GtkHostWindow::build_frame(GtkWindow* toplevel) {
  gtk_window_set_decorated(toplevel, FALSE);
  gtk_container_set_border_width(GTK_CONTAINER(toplevel), kFrameWidth);
  gtk_widget_add_events(GTK_WIDGET(toplevel), GDK_BUTTON_PRESS_MASK);
  connect(toplevel, "draw", on_draw_frame, this, true);
  connect(toplevel, "button-press-event", on_frame_press, this);
}

void GtkHostWindow::show() {
  gtk_widget_show_all(toplevel_.get());
}

void GtkHostWindow::flush_pending() {
  pending_.flush(window_,
                 [this](const Rect& rect, const raster::Bitmap& screen) { update(rect, screen); });
}

void GtkHostWindow::update(const Rect& rect, const raster::Bitmap& source) {
  cairo_surface_t* surface = surface_.get();
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
  const auto width = static_cast<std::size_t>(rect.width());
  // CAIRO_FORMAT_RGB24 holds each pixel as a native 32-bit 0x00RRGGBB, as the screen does.
  for (int y = rect.top; y < rect.bottom; ++y) {
    std::memcpy(data + static_cast<std::size_t>(y) * stride +
                    static_cast<std::size_t>(rect.left) * sizeof(std::uint32_t),
                source.scanline(y) + rect.left, width * sizeof(std::uint32_t));
  }
  const int w = static_cast<int>(rect.width());
  const int h = static_cast<int>(rect.height());
  cairo_surface_mark_dirty_rectangle(surface, rect.left, rect.top, w, h);
  gtk_widget_queue_draw_area(client_, rect.left, rect.top, w, h);
}

void GtkHostWindow::minimize() {
  gtk_window_iconify(GTK_WINDOW(toplevel_.get()));
}

void GtkHostWindow::set_title(const std::string& title) {
  title_ = utf8_prefix(title, kMaxCaptionBytes);
  if (!toplevel_) return;
  gtk_window_set_title(GTK_WINDOW(toplevel_.get()), title_.c_str());
  if (header_bar_) gtk_header_bar_set_title(GTK_HEADER_BAR(header_bar_), title_.c_str());
  if (caption_) gtk_label_set_text(GTK_LABEL(caption_), title_.c_str());
}

void GtkHostWindow::set_cursor(CursorShape shape, bool visible) {
  cursor_shape_ = shape;
  cursor_visible_ = visible;
  apply_cursor();
}

void GtkHostWindow::apply_cursor() {
  GdkWindow* client = client_ != nullptr ? gtk_widget_get_window(client_) : nullptr;
  if (client == nullptr) return;  // on_client_realized applies it
  if (cursor_visible_ && cursor_shape_ == CursorShape::arrow) {
    // The toolkit's own pointer, as before any change.
    gdk_window_set_cursor(client, nullptr);
    return;
  }
  // Names of the desktop's cursor themes (the CSS names), which every backend of the toolkit
  // knows, with fallbacks of its own where a theme lacks one.
  const char* name = "none";
  if (cursor_visible_) {
    switch (cursor_shape_) {
      case CursorShape::crosshair:
        name = "crosshair";
        break;
      case CursorShape::hand:
        name = "pointer";
        break;
      case CursorShape::text:
        name = "text";
        break;
      case CursorShape::wait:
        name = "wait";
        break;
      case CursorShape::arrow:
        name = "default";
        break;
    }
  }
  GdkDisplay* display = gdk_window_get_display(client);
  GdkCursor* cursor = gdk_cursor_new_from_name(display, name);
  if (cursor == nullptr && !cursor_visible_)
    cursor = gdk_cursor_new_for_display(display, GDK_BLANK_CURSOR);
  gdk_window_set_cursor(client, cursor);
  if (cursor != nullptr) g_object_unref(cursor);
}

gboolean GtkHostWindow::on_focus_gained(GtkWidget*, GdkEvent*, GtkHostWindow* self) {
  self->input_.focus_gained();
  return FALSE;
}

void GtkHostWindow::on_client_realized(GtkWidget*, GtkHostWindow* self) {
  self->apply_cursor();
}

void GtkHostWindow::begin_move_drag(Point screen, std::uint32_t time) {
  gtk_window_begin_move_drag(GTK_WINDOW(toplevel_.get()), GDK_BUTTON_PRIMARY, screen.x, screen.y,
                             time);
}

void GtkHostWindow::open_system_menu(const GdkEvent* trigger, MenuOpener opener) {
  gtk::Event made_up;
  if (trigger == nullptr) {
    made_up.reset(gdk_event_new(GDK_KEY_PRESS));
    GdkWindow* gdk_window = gtk_widget_get_window(client_);
    if (gdk_window == nullptr) return;  // not realized: nothing to open a menu on
    made_up->key.window = GDK_WINDOW(g_object_ref(gdk_window));
    made_up->key.send_event = TRUE;
    made_up->key.time = gtk_get_current_event_time();
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(gdk_window));
    gdk_event_set_device(made_up.get(), gdk_seat_get_keyboard(seat));
    trigger = made_up.get();
  }
  switch (opener) {
    case MenuOpener::menu_button:
      menu_.popup_at(window_, menu_button_, GDK_GRAVITY_SOUTH_WEST, trigger, false);
      break;
    case MenuOpener::caption:
      menu_.popup_at_pointer(window_, trigger);
      break;
    case MenuOpener::keyboard:
      menu_.popup_at(window_, client_, GDK_GRAVITY_NORTH_WEST, trigger, true);
      break;
  }
}

int GtkHostWindow::hit_test(Point screen) const {
  std::lock_guard lock(geometry_mutex_);
  if (client_on_screen_.contains(screen)) return HTCLIENT;
  if (outer_on_screen_.contains(screen)) return HTBORDER;
  return HTNOWHERE;
}

void GtkHostWindow::publish_geometry() {
  GdkWindow* client = gtk_widget_get_window(client_);
  GdkWindow* outer = gtk_widget_get_window(toplevel_.get());
  if (client == nullptr || outer == nullptr) return;
  int client_x = 0, client_y = 0, outer_x = 0, outer_y = 0;
  gdk_window_get_origin(client, &client_x, &client_y);
  gdk_window_get_origin(outer, &outer_x, &outer_y);
  const WindowParams& params = window_.params();
  std::lock_guard lock(geometry_mutex_);
  client_on_screen_ = Rect{0, 0, params.width, params.height}.translated(client_x, client_y);
  outer_on_screen_ =
      Rect{0, 0, gdk_window_get_width(outer), gdk_window_get_height(outer)}.translated(outer_x,
                                                                                       outer_y);
}

gboolean GtkHostWindow::on_delete(GtkWidget*, GdkEvent*, GtkHostWindow* self) {
  // The window procedure decides what closing means; GTK must not destroy the window.
  post_message(&self->window_, WM_CLOSE, 0, 0);
  return TRUE;
}

gboolean GtkHostWindow::on_draw_client(GtkWidget*, cairo_t* cr, GtkHostWindow* self) {
  // On a scaled screen the context is scaled by the whole factor; nearest sampling keeps each
  // pixel a sharp square.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, self->surface_.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  return TRUE;
}

gboolean GtkHostWindow::on_draw_frame(GtkWidget* widget, cairo_t* cr, GtkHostWindow*) {
  const int width = gtk_widget_get_allocated_width(widget);
  const int height = gtk_widget_get_allocated_height(widget);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_rectangle(cr, kFrameWidth, kFrameWidth, width - 2 * kFrameWidth, height - 2 * kFrameWidth);
  cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
  cairo_fill(cr);
  // A dark outer line sets the window off from a light background.
  cairo_rectangle(cr, 0.5, 0.5, width - 1, height - 1);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
  cairo_stroke(cr);
  return FALSE;
}

gboolean GtkHostWindow::on_configure(GtkWidget*, GdkEvent*, GtkHostWindow* self) {
  self->publish_geometry();
  return FALSE;
}

void GtkHostWindow::on_client_allocated(GtkWidget*, GdkRectangle*, GtkHostWindow* self) {
  self->publish_geometry();
}

gboolean GtkHostWindow::on_frame_press(GtkWidget* widget, GdkEventButton* event,
                                       GtkHostWindow* self) {
  // Presses in the client area are the client's; only the frame itself is handled here.
  if (event->window != gtk_widget_get_window(widget)) return FALSE;
  if (event->type == GDK_BUTTON_PRESS && event->button == GDK_BUTTON_PRIMARY) {
    // The event time travels as the press's stamp: the move must name the press that started it.
    post_message(
        &self->window_, WM_FRAMEPRESS, event->time,
        make_point_param(static_cast<int>(event->x_root), static_cast<int>(event->y_root)));
  }
  return TRUE;
}

gboolean GtkHostWindow::on_caption_press(GtkWidget* widget, GdkEventButton* event,
                                         GtkHostWindow* self) {
  if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_SECONDARY ||
      event->window != gtk_widget_get_window(widget))
    return FALSE;
  GtkAllocation caption;
  gtk_widget_get_allocation(self->header_bar_, &caption);
  int x = 0, y = 0;
  gtk_widget_translate_coordinates(widget, self->header_bar_, static_cast<int>(event->x),
                                   static_cast<int>(event->y), &x, &y);
  if (x < 0 || y < 0 || x >= caption.width || y >= caption.height) return FALSE;
  self->open_system_menu(reinterpret_cast<const GdkEvent*>(event), MenuOpener::caption);
  return TRUE;
}

void GtkHostWindow::on_close_clicked(GtkButton*, GtkHostWindow* self) {
  // As the window manager's close: a delete event, which on_delete turns into WM_CLOSE.
  gtk_window_close(GTK_WINDOW(self->toplevel_.get()));
}

void GtkHostWindow::on_minimize_clicked(GtkButton*, GtkHostWindow* self) {
  self->minimize();
}

gboolean GtkHostWindow::on_menu_button_press(GtkWidget*, GdkEventButton* event,
                                             GtkHostWindow* self) {
  if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY) return TRUE;
  self->open_system_menu(reinterpret_cast<const GdkEvent*>(event), MenuOpener::menu_button);
  return TRUE;
}

}  // namespace vesk::desktop
