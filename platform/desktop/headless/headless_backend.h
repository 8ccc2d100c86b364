#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/backend.h"

namespace vesk::desktop {

// A backend without a display: screens live in memory, nothing is shown. Tests inject input
// and queue the answers that dialogs and menus will give.
class HeadlessBackend final : public Backend {
 public:
  const char* name() const override { return "headless"; }
  bool create_window(Window& window) override;
  void show_window(Window& window) override;
  void present(Window& window, const Rect& rect) override;
  void destroy_window(Window& window) override;
  void minimize_window(Window& window) override;
  void open_system_menu(Window& window) override;
  int hit_test(Window& window, Point screen) override;
  void begin_move_drag(Window& window, Point screen, WParam press) override;
  // The title and pointer are kept per window, for tests to read; nothing is shown.
  bool set_title(Window& window, const std::string& title) override;
  bool set_cursor(Window& window, CursorShape shape, bool visible) override;
  // The clipboard is the process's own, in memory: text or a picture, the last one put there.
  // Its text is answered at once (empty when it holds a picture or nothing), unless a test holds
  // the answers (hold_clipboard_answers).
  bool set_clipboard_text(const std::string& text) override;
  bool set_clipboard_image(raster::Bitmap picture) override;
  void request_clipboard_text(std::function<void(ClipboardAnswer)> answered) override;
  // Each dialog answers at once, unless the test holds it (hold_*): then it stays open until the
  // test answers it or it is dismissed (answered as cancelled).
  // Keeps the text (message_box_texts) and is closed at once.
  DismissDialog open_message_box(const std::string& caption, const std::string& text,
                                 std::function<void()> closed) override;
  // The oldest queued answer, as the user's choice: a name the dialog cannot use is refused with
  // its reason (save_dialog_notices) and the next queued answer taken, as the user would try
  // again. Nullopt (cancelled) when none is queued, saying so on stderr.
  DismissDialog open_save_dialog(const SaveFileRequest& request,
                                 std::function<void(std::optional<std::string>)> answered) override;
  // The oldest queued answer; with none queued, the default printer, as without a display.
  DismissDialog open_print_dialog(std::function<void(printing::Choice)> answered) override;

  // Test controls: the answers dialogs give, and dialogs held open.
  void queue_save_answer(std::optional<std::string> answer);
  // The next save dialog stays open until release_save_dialog answers it (or it is dismissed).
  void hold_save_dialog();
  // Waits until a held save dialog is open; false on time-out.
  bool wait_for_open_save_dialog(std::chrono::milliseconds timeout);
  bool save_dialog_open() const;
  // Answers the held save dialog with the user's choice, as a queued answer would; false when
  // none is open.
  bool release_save_dialog(std::optional<std::string> answer);
  std::vector<std::string> save_dialog_notices() const;

  void queue_print_answer(printing::PrintAnswer answer);
  // The next print dialog without a queued answer stays open until answer_print_dialog answers
  // it (or it is dismissed).
  void hold_print_dialog();
  bool wait_for_open_print_dialog(std::chrono::milliseconds timeout);
  // Whether a held print dialog is open now.
  bool print_dialog_open() const;
  // False when no held print dialog is open.
  bool answer_print_dialog(const printing::PrintAnswer& answer);

  // The next message box stays open until close_message_box (or it is dismissed).
  void hold_message_box();
  bool wait_for_open_message_box(std::chrono::milliseconds timeout);
  bool message_box_open() const;
  // False when no held box is open.
  bool close_message_box();

  // The window's title and pointer as last set; nullopt before the first change.
  std::optional<std::string> title(const Window& window) const;
  struct Cursor {
    CursorShape shape = CursorShape::arrow;
    bool visible = true;
    friend bool operator==(const Cursor&, const Cursor&) = default;
  };
  std::optional<Cursor> cursor(const Window& window) const;
  // What the clipboard holds: its text, or its picture (nullopt for the other kind and before
  // anything was put there).
  std::optional<std::string> clipboard_text() const;
  std::optional<raster::Bitmap> clipboard_image() const;
  // Puts text on the clipboard as another program would.
  void put_clipboard_text(std::string text);
  // While held, requests for the clipboard's text are never answered, as by an owner that does
  // not answer; released, the ones held are answered.
  void hold_clipboard_answers(bool hold);

  // The next open_system_menu posts WM_SYSCOMMAND with this id (nothing when none is queued).
  void queue_menu_choice(unsigned id);
  // Posts an input message to the window's owner thread, as a real window system would.
  void inject(Window* window, unsigned message, WParam wparam, LParam lparam);
  std::vector<std::string> message_box_texts() const;
  std::size_t move_drags() const;
  // Where the last move started and the press stamp it was given; nullopt before the first.
  struct MoveDrag {
    Point screen;
    WParam press = 0;
  };
  std::optional<MoveDrag> last_move_drag() const;
  // How many paints the window has shown.
  std::size_t presents(const Window& window) const;
  // Whether the window was shown and not destroyed.
  bool visible(const Window& window) const;
  void input_wait(const void* source, bool starts) override;
  // How many threads wait for input from `source` now.
  int input_waiters(const void* source) const;

 private:
  // The dialog of one kind that a test holds open.
  struct Held {
    bool hold_next = false;
    std::uint64_t open = 0;  // the open one's serial; 0: none is open
  };
  // With mutex_: opens a held dialog if one is to be held; its serial, or 0.
  std::uint64_t open_held(Held& held);
  // With mutex_: whether the held dialog `serial` (0: whichever) is open; closes it if so.
  bool close_held(Held& held, std::uint64_t serial);
  bool wait_for_held(const Held& held, std::chrono::milliseconds timeout);
  // The user's choice in the save dialog: the name to give, or nullopt to keep the dialog open.
  std::optional<std::string> try_save_name(const SaveFileRequest& request,
                                           const std::string& chosen);

  mutable std::mutex mutex_;
  std::condition_variable held_cv_;
  std::uint64_t serials_ = 0;
  Held held_save_;
  Held held_print_;
  Held held_box_;
  // The held save dialog's request and answer, while it is open.
  SaveFileRequest held_save_request_;
  std::function<void(std::optional<std::string>)> held_save_answered_;
  std::function<void(printing::Choice)> held_print_answered_;
  std::function<void()> held_box_closed_;
  std::deque<std::optional<std::string>> save_answers_;
  std::vector<std::string> save_notices_;
  std::deque<printing::PrintAnswer> print_answers_;
  std::deque<unsigned> menu_choices_;
  std::vector<std::string> message_boxes_;
  std::map<const void*, int> input_waiters_;
  std::vector<const Window*> visible_;
  std::size_t move_drags_ = 0;
  std::optional<MoveDrag> last_move_drag_;
  std::map<const Window*, std::size_t> presents_;
  std::map<const Window*, std::string> titles_;
  std::map<const Window*, Cursor> cursors_;
  std::optional<std::string> clipboard_text_;
  std::optional<raster::Bitmap> clipboard_image_;
  bool hold_clipboard_ = false;
  std::vector<std::function<void(ClipboardAnswer)>> held_clipboard_requests_;
};

// The installed backend if it is the headless one, else null.
HeadlessBackend* headless_backend();
// Installs the headless backend if no backend is installed yet; returns the headless backend
// or null when another one was installed first.
HeadlessBackend* use_headless_backend();

}  // namespace vesk::desktop
