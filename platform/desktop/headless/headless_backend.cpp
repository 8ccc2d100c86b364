/*
 * Plays the part of a display with none present: it records what windows ask for and answers
 * menus, dialogs and clipboard requests from values queued beforehand. A dialog can instead be
 * held open under a serial number until an answer or its dismiss closure ends it, and whichever
 * comes first takes the stored callback. One mutex guards the recorded state, the queues and the
 * held dialogs. Callbacks run after it is released, so they may call back into the backend.
 */
#include "platform/desktop/headless/headless_backend.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "platform/desktop/backend_internal.h"
#include "platform/desktop/messages.h"
#include "platform/desktop/queue.h"

namespace vesk::desktop {

namespace {

// The frame a headless window is taken to have, in pixels: a border on each side and, for a
// titled window, a caption above the client area. Only hit tests look at them.
constexpr std::int64_t kFrameWidth = 3;
constexpr std::int64_t kCaptionHeight = 30;

// The range is half open: `low` is inside and `high` is not, so areas that touch share no pixel.
bool within(std::int64_t v, std::int64_t low, std::int64_t high) {
  return v >= low && v < high;
}

}  // namespace

bool HeadlessBackend::create_window(Window&) {
  return true;
}

void HeadlessBackend::show_window(Window& window) {
  std::lock_guard lock(mutex_);
  // Showing a window again must not list it twice.
  if (std::find(visible_.begin(), visible_.end(), &window) == visible_.end())
    visible_.push_back(&window);
}

// The screen bitmap is all there is to show; tests count the paints.
void HeadlessBackend::present(Window& window, const Rect&) {
  std::lock_guard lock(mutex_);
  // The first paint of a window creates its entry, counting from zero.
  ++presents_[&window];
}

std::size_t HeadlessBackend::presents(const Window& window) const {
  std::lock_guard lock(mutex_);
  const auto it = presents_.find(&window);
  return it == presents_.end() ? 0 : it->second;
}

// Only the visibility ends here. The paint count, title and cursor are filed under the window's
// address, which is used as a key and not followed, and they stay readable afterwards.
void HeadlessBackend::destroy_window(Window& window) {
  std::lock_guard lock(mutex_);
  std::erase(visible_, &window);
}

void HeadlessBackend::minimize_window(Window&) {}

bool HeadlessBackend::set_title(Window& window, const std::string& title) {
  std::lock_guard lock(mutex_);
  titles_[&window] = title;
  return true;
}

bool HeadlessBackend::set_cursor(Window& window, CursorShape shape, bool visible) {
  std::lock_guard lock(mutex_);
  cursors_[&window] = Cursor{shape, visible};
  return true;
}

// nullopt means that no title was set, which differs from a title set to an empty string.
std::optional<std::string> HeadlessBackend::title(const Window& window) const {
  std::lock_guard lock(mutex_);
  const auto it = titles_.find(&window);
  return it == titles_.end() ? std::nullopt : std::optional(it->second);
}

std::optional<HeadlessBackend::Cursor> HeadlessBackend::cursor(const Window& window) const {
  std::lock_guard lock(mutex_);
  const auto it = cursors_.find(&window);
  return it == cursors_.end() ? std::nullopt : std::optional(it->second);
}

bool HeadlessBackend::set_clipboard_text(const std::string& text) {
  put_clipboard_text(text);
  return true;
}

bool HeadlessBackend::set_clipboard_image(raster::Bitmap picture) {
  std::lock_guard lock(mutex_);
  // The clipboard holds either text or a picture, so storing one drops the other;
  // put_clipboard_text does the reverse.
  clipboard_text_.reset();
  clipboard_image_ = std::move(picture);
  return true;
}

void HeadlessBackend::put_clipboard_text(std::string text) {
  std::lock_guard lock(mutex_);
  clipboard_image_.reset();
  clipboard_text_ = std::move(text);
}

void HeadlessBackend::request_clipboard_text(std::function<void(ClipboardAnswer)> answered) {
  std::string text;
  {
    std::lock_guard lock(mutex_);
    if (hold_clipboard_) {
      // A held request keeps only its callback, not the present text: it is answered with whatever
      // the clipboard holds when the hold ends.
      held_clipboard_requests_.push_back(std::move(answered));
      return;
    }
    // With no text, for instance while a picture is on the clipboard, the answer is an empty
    // string.
    text = clipboard_text_.value_or("");
  }
  answered(ClipboardAnswer::of(std::move(text)));
}

void HeadlessBackend::hold_clipboard_answers(bool hold) {
  std::vector<std::function<void(ClipboardAnswer)>> held;
  std::string text;
  {
    std::lock_guard lock(mutex_);
    hold_clipboard_ = hold;
    if (hold) return;
    // Swapping the list out under the lock gives each request one answer, and lets a callback make
    // a new request without changing the vector being looped over.
    held.swap(held_clipboard_requests_);
    text = clipboard_text_.value_or("");
  }
  for (auto& answered : held) answered(ClipboardAnswer::of(text));
}

std::optional<std::string> HeadlessBackend::clipboard_text() const {
  std::lock_guard lock(mutex_);
  return clipboard_text_;
}

std::optional<raster::Bitmap> HeadlessBackend::clipboard_image() const {
  std::lock_guard lock(mutex_);
  return clipboard_image_;
}

void HeadlessBackend::open_system_menu(Window& window) {
  unsigned choice = 0;
  {
    std::lock_guard lock(mutex_);
    // With no choice queued, the menu counts as closed without one and nothing is posted.
    if (menu_choices_.empty()) return;
    choice = menu_choices_.front();
    menu_choices_.pop_front();
  }
  post_message(&window, WM_SYSCOMMAND, choice, 0);
}

// Works from the window's parameters alone. A titled window at (100, 50) with a 200 by 100 client
// area has its client at x 103 to 302 and y 83 to 182, and its outer frame at x 100 to 305 and y
// 50 to 185. The caption answers HTBORDER like the rest of the frame. The sums are 64-bit, so
// positions near the limits of int do not overflow.
int HeadlessBackend::hit_test(Window& window, Point screen) {
  const WindowParams& p = window.params();
  // A negative size counts as zero, which leaves only the frame to hit.
  const std::int64_t width = std::max(p.width, 0);
  const std::int64_t height = std::max(p.height, 0);
  const std::int64_t caption = p.titled ? kCaptionHeight : 0;
  const std::int64_t client_left = std::int64_t{p.left} + kFrameWidth;
  const std::int64_t client_top = std::int64_t{p.top} + kFrameWidth + caption;
  if (within(screen.x, client_left, client_left + width) &&
      within(screen.y, client_top, client_top + height))
    return HTCLIENT;
  if (within(screen.x, p.left, client_left + width + kFrameWidth) &&
      within(screen.y, p.top, client_top + height + kFrameWidth))
    return HTBORDER;
  return HTNOWHERE;
}

void HeadlessBackend::begin_move_drag(Window&, Point screen, WParam press) {
  std::lock_guard lock(mutex_);
  ++move_drags_;
  last_move_drag_ = MoveDrag{screen, press};
}

// The caller holds mutex_. A hold request serves one dialog: it is used up here, and the dialog
// gets a new serial. The result 0 means that no hold was asked for and the dialog must be answered
// at once.
std::uint64_t HeadlessBackend::open_held(Held& held) {
  if (!held.hold_next) return 0;
  held.hold_next = false;
  held.open = ++serials_;
  held_cv_.notify_all();
  return held.open;
}

// The caller holds mutex_. Serial 0 closes whichever dialog is open; another value closes only its
// own, so a late dismissal of dialog 4 leaves dialog 5 open. The caller that gets true is the one
// that must take and run the stored callback.
bool HeadlessBackend::close_held(Held& held, std::uint64_t serial) {
  if (held.open == 0 || (serial != 0 && held.open != serial)) return false;
  held.open = 0;
  held_cv_.notify_all();
  return true;
}

bool HeadlessBackend::wait_for_held(const Held& held, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The condition is tested before waiting, so a dialog that is already open returns at once;
  // false means the time ran out with none open.
  return held_cv_.wait_for(lock, timeout, [&] { return held.open != 0; });
}

DismissDialog HeadlessBackend::open_message_box(const std::string&, const std::string& text,
                                                std::function<void()> closed) {
  std::unique_lock lock(mutex_);
  // The text is recorded whether or not the box is then held.
  message_boxes_.push_back(text);
  const std::uint64_t serial = open_held(held_box_);
  if (serial == 0) {
    lock.unlock();
    closed();
    return [] {};
  }
  held_box_closed_ = std::move(closed);
  return [this, serial] {
    std::unique_lock held_lock(mutex_);
    // If close_message_box came first, the serial no longer matches an open box and the callback
    // is not run again.
    if (!close_held(held_box_, serial)) return;
    auto cancel = std::move(held_box_closed_);
    held_lock.unlock();
    cancel();
  };
}

// Called without mutex_, since it takes the lock itself to record a refusal, and the request's own
// functions run unlocked. A request without complete_name gets the chosen name unchanged.
std::optional<std::string> HeadlessBackend::try_save_name(const SaveFileRequest& request,
                                                          const std::string& chosen) {
  if (auto reason = unusable_save_name(request, chosen)) {
    std::lock_guard lock(mutex_);
    save_notices_.push_back(*reason);
    return std::nullopt;
  }
  return request.complete_name ? request.complete_name(chosen) : chosen;
}

DismissDialog HeadlessBackend::open_save_dialog(
    const SaveFileRequest& request, std::function<void(std::optional<std::string>)> answered) {
  std::unique_lock lock(mutex_);
  // A hold comes before the queued answers, which then stay queued for a later dialog.
  if (const std::uint64_t serial = open_held(held_save_)) {
    // The request is copied because release_save_dialog needs it after this call has returned.
    held_save_request_ = request;
    held_save_answered_ = std::move(answered);
    return [this, serial] {
      std::unique_lock held_lock(mutex_);
      if (!close_held(held_save_, serial)) return;
      auto cancel = std::move(held_save_answered_);
      held_lock.unlock();
      cancel(std::nullopt);
    };
  }
  // Each answer is one try of the user's; a refused one leaves the dialog open for the next.
  while (!save_answers_.empty()) {
    std::optional<std::string> answer = std::move(save_answers_.front());
    save_answers_.pop_front();
    // A queued nullopt is the user's cancel: it ends the dialog and leaves later answers in the
    // queue.
    if (!answer) {
      lock.unlock();
      answered(std::nullopt);
      return [] {};
    }
    lock.unlock();
    std::optional<std::string> name = try_save_name(request, *answer);
    if (name) {
      answered(std::move(name));
      return [] {};
    }
    // The name was refused, so the loop goes on and needs the lock to look at the queue again.
    // With a refused name and then a good one queued, the first adds a notice and the second is
    // the answer.
    lock.lock();
  }
  lock.unlock();
  std::fputs("vesk: no save dialog can be shown without a display; the save is cancelled\n",
             stderr);
  answered(std::nullopt);
  return [] {};
}

bool HeadlessBackend::release_save_dialog(std::optional<std::string> answer) {
  std::unique_lock lock(mutex_);
  if (held_save_.open == 0) return false;
  const SaveFileRequest request = held_save_request_;
  lock.unlock();
  // A refused name leaves the dialog open, as the real one stays.
  std::optional<std::string> name = answer ? try_save_name(request, *answer) : std::nullopt;
  // True here says that a dialog was there to receive the answer, not that it closed.
  if (answer && !name) return true;
  lock.lock();
  // The lock was released while the name was checked, so the dialog may have been dismissed
  // meanwhile and its callback already taken.
  if (!close_held(held_save_, 0)) return false;
  auto answered = std::move(held_save_answered_);
  lock.unlock();
  answered(std::move(name));
  return true;
}

std::vector<std::string> HeadlessBackend::save_dialog_notices() const {
  std::lock_guard lock(mutex_);
  return save_notices_;
}

DismissDialog HeadlessBackend::open_print_dialog(std::function<void(printing::Choice)> answered) {
  std::unique_lock lock(mutex_);
  // Unlike the save dialog, a queued answer comes before a hold here, and the hold request then
  // waits for a later dialog.
  if (!print_answers_.empty()) {
    const printing::PrintAnswer answer = std::move(print_answers_.front());
    print_answers_.pop_front();
    lock.unlock();
    answered(printing::choice_for(answer));
    return [] {};
  }
  if (const std::uint64_t serial = open_held(held_print_)) {
    held_print_answered_ = std::move(answered);
    return [this, serial] {
      std::unique_lock held_lock(mutex_);
      if (!close_held(held_print_, serial)) return;
      auto cancel = std::move(held_print_answered_);
      held_lock.unlock();
      // A dismissal answers with a default-constructed Choice.
      cancel(printing::Choice{});
    };
  }
  lock.unlock();
  // No display, so no dialog: the default printer with its default settings.
  answered(printing::default_printer());
  return [] {};
}

bool HeadlessBackend::answer_print_dialog(const printing::PrintAnswer& answer) {
  std::unique_lock lock(mutex_);
  // Closing and taking the callback happen under one lock, so a dismissal at the same moment finds
  // the dialog closed and does nothing.
  if (!close_held(held_print_, 0)) return false;
  auto answered = std::move(held_print_answered_);
  lock.unlock();
  answered(printing::choice_for(answer));
  return true;
}

void HeadlessBackend::queue_save_answer(std::optional<std::string> answer) {
  std::lock_guard lock(mutex_);
  save_answers_.push_back(std::move(answer));
}

void HeadlessBackend::hold_save_dialog() {
  std::lock_guard lock(mutex_);
  // Affects the next dialog to open, not one already open; asking twice before then still holds
  // only one.
  held_save_.hold_next = true;
}

bool HeadlessBackend::wait_for_open_save_dialog(std::chrono::milliseconds timeout) {
  return wait_for_held(held_save_, timeout);
}

bool HeadlessBackend::save_dialog_open() const {
  std::lock_guard lock(mutex_);
  return held_save_.open != 0;
}

void HeadlessBackend::queue_print_answer(printing::PrintAnswer answer) {
  std::lock_guard lock(mutex_);
  print_answers_.push_back(std::move(answer));
}

void HeadlessBackend::hold_print_dialog() {
  std::lock_guard lock(mutex_);
  held_print_.hold_next = true;
}

bool HeadlessBackend::wait_for_open_print_dialog(std::chrono::milliseconds timeout) {
  return wait_for_held(held_print_, timeout);
}

bool HeadlessBackend::print_dialog_open() const {
  std::lock_guard lock(mutex_);
  return held_print_.open != 0;
}

void HeadlessBackend::hold_message_box() {
  std::lock_guard lock(mutex_);
  held_box_.hold_next = true;
}

bool HeadlessBackend::wait_for_open_message_box(std::chrono::milliseconds timeout) {
  return wait_for_held(held_box_, timeout);
}

bool HeadlessBackend::message_box_open() const {
  std::lock_guard lock(mutex_);
  return held_box_.open != 0;
}

bool HeadlessBackend::close_message_box() {
  std::unique_lock lock(mutex_);
  // False means that no box was open, and no callback runs.
  if (!close_held(held_box_, 0)) return false;
  auto closed = std::move(held_box_closed_);
  lock.unlock();
  closed();
  return true;
}

void HeadlessBackend::queue_menu_choice(unsigned id) {
  std::lock_guard lock(mutex_);
  menu_choices_.push_back(id);
}

void HeadlessBackend::inject(Window* window, unsigned message, WParam wparam, LParam lparam) {
  post_message(window, message, wparam, lparam);
}

// Each call with `starts` true is to be matched by one with it false for the same source. The
// entry goes when the count returns to zero, so the map keeps only sources with a wait in
// progress.
void HeadlessBackend::input_wait(const void* source, bool starts) {
  std::lock_guard lock(mutex_);
  int& count = input_waiters_[source];
  count += starts ? 1 : -1;
  if (count == 0) input_waiters_.erase(source);
}

int HeadlessBackend::input_waiters(const void* source) const {
  std::lock_guard lock(mutex_);
  const auto found = input_waiters_.find(source);
  return found != input_waiters_.end() ? found->second : 0;
}

std::vector<std::string> HeadlessBackend::message_box_texts() const {
  std::lock_guard lock(mutex_);
  return message_boxes_;
}

std::size_t HeadlessBackend::move_drags() const {
  std::lock_guard lock(mutex_);
  return move_drags_;
}

std::optional<HeadlessBackend::MoveDrag> HeadlessBackend::last_move_drag() const {
  std::lock_guard lock(mutex_);
  return last_move_drag_;
}

bool HeadlessBackend::visible(const Window& window) const {
  std::lock_guard lock(mutex_);
  return std::find(visible_.begin(), visible_.end(), &window) != visible_.end();
}

HeadlessBackend* headless_backend() {
  // The cast gives null when the installed backend is of another kind.
  return dynamic_cast<HeadlessBackend*>(detail::installed_backend());
}

HeadlessBackend* use_headless_backend() {
  // Ownership passes to install_backend, so the pointer returned below is for use only, not for
  // deleting.
  install_backend(std::make_unique<HeadlessBackend>());
  return headless_backend();
}

}  // namespace vesk::desktop
