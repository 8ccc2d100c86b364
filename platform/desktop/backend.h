#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/desktop/clipboard.h"
#include "platform/desktop/cursor_shape.h"
#include "platform/desktop/window.h"
#include "platform/printing/printing.h"

namespace vesk::desktop {

// Closes a dialog that is still open as if the user had cancelled it; its answer then still comes,
// as cancelled, unless it had come already. Any thread; a dialog that has closed is left alone.
using DismissDialog = std::function<void()>;

// What the save dialog must offer: one filter, an empty name, a folder that must exist, names up
// to max_length bytes, and a confirmation before the name it gives replaces a file.
struct SaveFileRequest {
  std::string filter_name = "Bitmap files (*.bmp)";
  std::string filter_suffix = ".bmp";  // matched in any case
  std::size_t max_length = 260;
  // The name that is written for a chosen one (a suffix added, say); null: the chosen one. The
  // dialog gives this name, and asks before it replaces a file of this name.
  std::function<std::string(std::string)> complete_name;
};

// Why the save dialog cannot give `path` (chosen by the user, before complete_name): a name that
// is empty or longer than request.max_length bytes, or in no existing folder. Nullopt when it
// can. Both backends' dialogs keep themselves open with this text instead of answering.
std::optional<std::string> unusable_save_name(const SaveFileRequest& request,
                                              const std::string& path);

// The window system under the desktop layer: one per process, installed once, never destroyed.
// Calls come from window threads and the program thread; a backend must never wait for any of
// those threads itself, and its dialogs do not block their caller.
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

  // Dialogs. Each shows its dialog, returns at once what dismisses it, and gives its answer
  // once, on a thread of the backend's own (or on the caller's, before returning, when it can
  // show nothing), when the dialog has closed. Nothing waits here: desktop::wait_for_answer
  // (modal_loop.h) is the one way a thread waits for a dialog.
  // An error box with an OK button; `closed` runs when the user has closed it.
  virtual DismissDialog open_message_box(const std::string& caption, const std::string& text,
                                         std::function<void()> closed) = 0;
  // The save dialog: the path to write (complete_name applied), or nullopt when cancelled or
  // failed.
  virtual DismissDialog open_save_dialog(
      const SaveFileRequest& request, std::function<void(std::optional<std::string>)> answered) = 0;
  // The choice of a printer: a dialog where there is a display, else the default printer.
  virtual DismissDialog open_print_dialog(std::function<void(printing::Choice)> answered) = 0;

  // The window's look, on its owner thread (window_look.h sees to that); each persists until it
  // is changed. False, with last_error_text set, where the backend cannot. The defaults refuse,
  // so that a backend without them still builds.
  // The title (UTF-8) the window system shows for the window, in its caption when it has one.
  virtual bool set_title(Window& window, const std::string& title) {
    (void)window;
    (void)title;
    return refuse_unavailable("changing a window's title");
  }
  // The pointer's shape over the client area, or no pointer there when `visible` is false; the
  // frame and caption keep the window system's own.
  virtual bool set_cursor(Window& window, CursorShape shape, bool visible) {
    (void)window;
    (void)shape;
    (void)visible;
    return refuse_unavailable("changing the pointer");
  }

  // The desktop's clipboard. Any thread; the clipboard is the process's, not a window's.
  // Puts text (UTF-8) on the clipboard in every text form the toolkit offers.
  virtual bool set_clipboard_text(const std::string& text) {
    (void)text;
    return refuse_unavailable("the clipboard");
  }
  // Puts a picture on the clipboard: PNG and whatever other image forms the toolkit offers.
  virtual bool set_clipboard_image(raster::Bitmap picture) {
    (void)picture;
    return refuse_unavailable("the clipboard");
  }
  // Asks for the clipboard's text and returns at once; `answered` runs once, on a thread of the
  // backend's own or on the caller's before this returns, when the answer is there. It may come
  // late or never (an owner that does not answer): read_clipboard_text (clipboard.h) bounds the
  // wait.
  virtual void request_clipboard_text(std::function<void(ClipboardAnswer)> answered) {
    answered(ClipboardAnswer::failed(std::string(name()) +
                                     " backend: the clipboard is not available on this backend"));
  }

  // A thread starts (true) or stops (false) waiting for input that `source` will signal. Only
  // the headless backend keeps count, so that a test can inject input once a reader waits.
  virtual void input_wait(const void* source, bool starts) {
    (void)source;
    (void)starts;
  }

 protected:
  // What a default above answers: false, and why in last_error_text.
  bool refuse_unavailable(const char* what) const {
    set_last_error_text(std::string(name()) + " backend: " + what +
                        " is not available on this backend");
    return false;
  }
};

// The installed backend; on first use installs the default one, as the environment variable
// VESK_BACKEND asks (read then, once): unset, GTK when a display can be opened, else headless
// (saying so in one line on stderr); "headless", headless even with a display; "desktop", GTK,
// or without a display a backend that refuses every window with the reason. Another value (an
// empty one too) is ignored with one line on stderr. A display that does not answer counts as
// one that cannot be opened, after a bounded wait (gtk/display_probe.h).
Backend& backend();
// True when the backend chosen on first use is headless (no display, or asked for): no input
// can ever reach its windows, so a call waiting for input would wait for ever. False before the
// choice and for a backend the program installed itself (tests inject input into theirs).
bool headless_without_input();
// Installs `b` unless a backend is installed already; true when it was installed. While the first
// call of backend() is choosing one, waits for that choice (and then returns false).
bool install_backend(std::unique_ptr<Backend> b);

}  // namespace vesk::desktop
