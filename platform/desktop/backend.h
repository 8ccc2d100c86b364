#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/desktop/window.h"

namespace vesk::desktop {

// What the save dialog must offer: one filter, an empty name, overwrite confirmation, a folder
// that must exist, names up to max_length bytes.
struct SaveFileRequest {
  std::string filter_name = "Bitmap files (*.bmp)";
  std::string filter_suffix = ".bmp";  // matched in any case
  std::size_t max_length = 260;
  // The window whose owner thread waits for the answer, or null: close_dialogs on that window
  // cancels the dialog.
  Window* owner = nullptr;
};

// The window system under the desktop layer: one per process, installed once, never destroyed.
// Calls come from window threads and the program thread; a backend may block its caller (while a
// dialog is open, say) but must never wait for any of those threads itself.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;

  // Owner thread of the window, from create_window. False fails the creation; the backend sets
  // last_error_text.
  virtual bool create_window(Window& window) = 0;
  virtual void show_window(Window& window) = 0;
  // The thread that painted, before its end_paint (the owner or a thread that drew; one at a
  // time): `rect` of window.screen() was painted and should reach the screen. A backend that
  // reads the screen later, on a thread of its own, does so under window.try_lock_screen().
  virtual void present(Window& window, const Rect& rect) = 0;
  virtual void destroy_window(Window& window) = 0;
  virtual void minimize_window(Window& window) = 0;
  virtual void open_system_menu(Window& window) = 0;
  // The window system's own hit test of a screen point: HTCLIENT inside the client area,
  // HTBORDER on the frame, HTNOWHERE elsewhere.
  virtual int hit_test(Window& window, Point screen) = 0;
  // Owner thread: the user pressed on the window's frame where it drags the window; `press` is
  // the stamp the backend put in that WM_FRAMEPRESS.
  virtual void begin_move_drag(Window& window, Point screen, WParam press) = 0;

  // Blocking: return when the user has closed the box or dialog. A message box also writes
  // "caption: text" to stderr, so a console program's user sees it without a display.
  virtual void message_box(const std::string& caption, const std::string& text) = 0;
  // A message box that the owner thread of `owner` waits for; close_dialogs on that window
  // closes it.
  virtual void message_box_for(Window& owner, const std::string& caption, const std::string& text) {
    (void)owner;
    message_box(caption, text);
  }
  // Nullopt when the user cancelled, or the dialog failed or was closed by close_dialogs.
  virtual std::optional<std::string> ask_save_file_name(const SaveFileRequest& request) = 0;
  // Any thread: closes the dialogs and boxes opened for `owner` as if the user had cancelled
  // them, and answers any asked for it later at once as cancelled, until the window is
  // destroyed. A window about to be torn down calls this so that its owner thread is free to
  // handle the teardown and no answer arrives after it.
  virtual void close_dialogs(Window& owner) { (void)owner; }
};

// The installed backend; on first use installs the default one, as the environment variable
// VESK_BACKEND asks (read then, once): unset, GTK when a display can be opened, else headless
// (saying so in one line on stderr); "headless", headless even with a display; "desktop", GTK,
// or without a display a backend that refuses every window with the reason. Another value is
// ignored with one line on stderr.
Backend& backend();
// True when the backend chosen on first use is headless (no display, or asked for): no input
// can ever reach its windows, so a call waiting for input would wait for ever. False before the
// choice and for a backend the program installed itself (tests inject input into theirs).
bool headless_without_input();
// Installs `b` unless a backend is installed already; true when it was installed.
bool install_backend(std::unique_ptr<Backend> b);

}  // namespace vesk::desktop
