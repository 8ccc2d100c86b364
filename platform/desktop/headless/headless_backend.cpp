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

bool within(std::int64_t v, std::int64_t low, std::int64_t high) {
  return v >= low && v < high;
}

}  // namespace

bool HeadlessBackend::create_window(Window&) {
  return true;
}

void HeadlessBackend::show_window(Window& window) {
  std::lock_guard lock(mutex_);
  if (std::find(visible_.begin(), visible_.end(), &window) == visible_.end())
    visible_.push_back(&window);
}

// The screen bitmap is all there is to show; tests count the paints.
void HeadlessBackend::present(Window& window, const Rect&) {
  std::lock_guard lock(mutex_);
  ++presents_[&window];
}

std::size_t HeadlessBackend::presents(const Window& window) const {
  std::lock_guard lock(mutex_);
  const auto it = presents_.find(&window);
  return it == presents_.end() ? 0 : it->second;
}

void HeadlessBackend::destroy_window(Window& window) {
  std::lock_guard lock(mutex_);
  std::erase(visible_, &window);
  std::erase(closing_, &window);
}

void HeadlessBackend::minimize_window(Window&) {}

void HeadlessBackend::open_system_menu(Window& window) {
  unsigned choice = 0;
  {
    std::lock_guard lock(mutex_);
    if (menu_choices_.empty()) return;
    choice = menu_choices_.front();
    menu_choices_.pop_front();
  }
  post_message(&window, WM_SYSCOMMAND, choice, 0);
}

int HeadlessBackend::hit_test(Window& window, Point screen) {
  const WindowParams& p = window.params();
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

void HeadlessBackend::message_box(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::lock_guard lock(mutex_);
  message_boxes_.push_back(text);
}

std::optional<std::string> HeadlessBackend::ask_save_file_name(const SaveFileRequest& request) {
  std::unique_lock lock(mutex_);
  if (request.owner != nullptr &&
      std::find(closing_.begin(), closing_.end(), request.owner) != closing_.end())
    return std::nullopt;
  if (hold_next_) {
    hold_next_ = false;
    held_open_ = true;
    held_owner_ = request.owner;
    held_answer_.reset();
    held_cv_.notify_all();
    held_cv_.wait(lock, [&] { return held_answer_.has_value(); });
    held_open_ = false;
    held_owner_ = nullptr;
    held_cv_.notify_all();
    return std::move(*held_answer_);
  }
  if (save_answers_.empty()) {
    lock.unlock();
    std::fputs("vesk: no save dialog can be shown without a display; the save is cancelled\n",
               stderr);
    return std::nullopt;
  }
  std::optional<std::string> answer = std::move(save_answers_.front());
  save_answers_.pop_front();
  return answer;
}

void HeadlessBackend::close_dialogs(Window& owner) {
  std::lock_guard lock(mutex_);
  if (std::find(closing_.begin(), closing_.end(), &owner) == closing_.end())
    closing_.push_back(&owner);
  if (held_open_ && held_owner_ == &owner && !held_answer_) {
    held_answer_.emplace(std::nullopt);
    held_cv_.notify_all();
  }
}

void HeadlessBackend::queue_save_answer(std::optional<std::string> answer) {
  std::lock_guard lock(mutex_);
  save_answers_.push_back(std::move(answer));
}

void HeadlessBackend::hold_save_dialog() {
  std::lock_guard lock(mutex_);
  hold_next_ = true;
}

bool HeadlessBackend::wait_for_open_save_dialog(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return held_cv_.wait_for(lock, timeout, [&] { return held_open_ && !held_answer_; });
}

void HeadlessBackend::release_save_dialog(std::optional<std::string> answer) {
  std::lock_guard lock(mutex_);
  if (!held_open_ || held_answer_) return;
  held_answer_.emplace(std::move(answer));
  held_cv_.notify_all();
}

void HeadlessBackend::queue_menu_choice(unsigned id) {
  std::lock_guard lock(mutex_);
  menu_choices_.push_back(id);
}

void HeadlessBackend::inject(Window* window, unsigned message, WParam wparam, LParam lparam) {
  post_message(window, message, wparam, lparam);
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
  return dynamic_cast<HeadlessBackend*>(detail::installed_backend());
}

HeadlessBackend* use_headless_backend() {
  install_backend(std::make_unique<HeadlessBackend>());
  return headless_backend();
}

}  // namespace vesk::desktop
