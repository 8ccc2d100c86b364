#include "platform/desktop/web/web_backend.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/desktop/messages.h"
#include "platform/desktop/queue.h"
#include "platform/desktop/web/downloads.h"
#include "platform/desktop/web/print_view.h"
#include "platform/desktop/web/web_dialogs.h"
#include "platform/desktop/web/web_window.h"

// The page's side, in web_library.js. Each runs on the browser's main thread: those that return
// nothing are queued for it and return at once; vesk_js_in_page waits for its answer.
extern "C" {
int vesk_js_in_page();
void vesk_js_create_window(vesk::desktop::web::WebHostWindow* host, int titled, int left, int top,
                           int width, int height, int border, int caption, const char* title);
void vesk_js_show_window(vesk::desktop::web::WebHostWindow* host);
void vesk_js_schedule_flush(vesk::desktop::web::WebHostWindow* host);
void vesk_js_destroy_window(vesk::desktop::web::WebHostWindow* host);
void vesk_js_minimize_window(vesk::desktop::web::WebHostWindow* host);
void vesk_js_open_menu(vesk::desktop::web::WebHostWindow* host);
void vesk_js_begin_move(vesk::desktop::web::WebHostWindow* host, int x, int y);
void vesk_js_message_box(int id);
void vesk_js_save_dialog(int id);
void vesk_js_close_dialog(int id);
}

namespace vesk::desktop {

namespace {

using web::WebHostWindow;

WebHostWindow* host(const Window& window) {
  return static_cast<WebHostWindow*>(window.backend_data());
}

bool within(std::int64_t v, std::int64_t low, std::int64_t high) {
  return v >= low && v < high;
}

// The hosts of the windows not destroyed, for the program's end.
struct LiveHosts {
  std::mutex mutex;
  std::vector<WebHostWindow*> hosts;
};

// Never destroyed: read while the process ends.
LiveHosts& live_hosts() {
  static auto* live = new LiveHosts;
  return *live;
}

// How long the end of the program waits, in all, for windows to paint what they have drawn.
constexpr std::chrono::milliseconds kLastPaintWait{500};

// At the program's end, on the browser's main thread where the runtime ends: the windows stay on
// the page, so what each has drawn reaches its canvas first, as a desktop would have shown it.
// The window threads still run; they paint at once when asked, needing nothing of this thread.
void show_last_pictures() {
  std::vector<WebHostWindow*> hosts;
  {
    std::lock_guard lock(live_hosts().mutex);
    hosts = live_hosts().hosts;
  }
  const auto deadline = std::chrono::steady_clock::now() + kLastPaintWait;
  for (WebHostWindow* w : hosts) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() > 0) w->window().wait_until_painted(left);
  }
  if (emscripten_is_main_browser_thread()) {
    for (WebHostWindow* w : hosts) w->flush();
  }
}

// Every call hands its work to the main thread and returns at once. Calls about one window come
// from its owner thread, so the page deletes a window's host after the last call that names it.
class WebBackend final : public Backend {
 public:
  const char* name() const override { return "web"; }

  bool create_window(Window& window) override {
    auto* w = new WebHostWindow(window);
    window.set_backend_data(w);
    {
      std::lock_guard lock(live_hosts().mutex);
      live_hosts().hosts.push_back(w);
    }
    const WindowParams& p = window.params();
    const web::FrameMetrics frame = web::frame_metrics(p);
    vesk_js_create_window(w, p.titled ? 1 : 0, p.left, p.top, p.width, p.height, frame.border,
                          frame.caption, w->title().c_str());
    return true;
  }

  void show_window(Window& window) override {
    if (WebHostWindow* w = host(window)) vesk_js_show_window(w);
  }

  void present(Window& window, const Rect& rect) override {
    // The main thread copies the pixels at its next animation frame; presents before then only
    // add to that one.
    WebHostWindow* w = host(window);
    if (w != nullptr && w->pending().add(rect)) vesk_js_schedule_flush(w);
  }

  void destroy_window(Window& window) override {
    WebHostWindow* w = host(window);
    if (w == nullptr) return;
    window.set_backend_data(nullptr);
    {
      std::lock_guard lock(live_hosts().mutex);
      std::erase(live_hosts().hosts, w);
    }
    vesk_js_destroy_window(w);
  }

  void minimize_window(Window& window) override {
    if (WebHostWindow* w = host(window)) vesk_js_minimize_window(w);
  }

  void open_system_menu(Window& window) override {
    if (WebHostWindow* w = host(window)) vesk_js_open_menu(w);
  }

  int hit_test(Window& window, Point screen) override {
    const WindowParams& p = window.params();
    const web::FrameMetrics frame = web::frame_metrics(p);
    const std::int64_t client_left = std::int64_t{p.left} + frame.border;
    const std::int64_t client_top = std::int64_t{p.top} + frame.border + frame.caption;
    const std::int64_t width = std::max(p.width, 0);
    const std::int64_t height = std::max(p.height, 0);
    if (within(screen.x, client_left, client_left + width) &&
        within(screen.y, client_top, client_top + height))
      return HTCLIENT;
    if (within(screen.x, p.left, client_left + width + frame.border) &&
        within(screen.y, p.top, client_top + height + frame.border))
      return HTBORDER;
    return HTNOWHERE;
  }

  void begin_move_drag(Window& window, Point screen, WParam) override {
    if (WebHostWindow* w = host(window)) vesk_js_begin_move(w, screen.x, screen.y);
  }

  DismissDialog open_message_box(const std::string& caption, const std::string& text,
                                 std::function<void()> closed) override {
    auto dialog = std::make_shared<web::PageDialog>();
    dialog->caption = caption;
    dialog->text = text;
    dialog->closed = std::move(closed);
    const int id = web::register_dialog(dialog);
    vesk_js_message_box(id);
    return [id] {
      if (auto open = web::take_dialog(id)) {
        vesk_js_close_dialog(id);
        open->closed();
      }
    };
  }

  DismissDialog open_save_dialog(
      const SaveFileRequest& request,
      std::function<void(std::optional<std::string>)> answered) override {
    auto dialog = std::make_shared<web::PageDialog>();
    dialog->caption = "Save image as";
    dialog->request = request;
    dialog->answered = std::move(answered);
    const int id = web::register_dialog(dialog);
    vesk_js_save_dialog(id);
    return [id] {
      if (auto open = web::take_dialog(id)) {
        vesk_js_close_dialog(id);
        open->answered(std::nullopt);
      }
    };
  }

  // The browser's own print dialog opens on the print view once the page is there to print.
  DismissDialog open_print_dialog(std::function<void(printing::Choice)> answered) override {
    answered(web::print_view_choice());
    return [] {};
  }
};

WebHostWindow* as_host(std::uintptr_t address) {
  return reinterpret_cast<WebHostWindow*>(address);
}

}  // namespace

bool in_web_page() {
  return vesk_js_in_page() != 0;
}

std::unique_ptr<Backend> make_web_backend() {
  std::atexit(show_last_pictures);
  return std::make_unique<WebBackend>();
}

}  // namespace vesk::desktop

// What the page's script calls, on the main thread. Exported from the module whatever the
// build's default visibility.
#define VESK_WEB_EXPORT EMSCRIPTEN_KEEPALIVE __attribute__((visibility("default")))

extern "C" {

using vesk::desktop::as_host;

VESK_WEB_EXPORT void vesk_web_post(std::uintptr_t host, unsigned message, std::uintptr_t wparam,
                                   std::intptr_t lparam) {
  vesk::desktop::post_message(&as_host(host)->window(), message, wparam, lparam);
}

VESK_WEB_EXPORT int vesk_web_key(std::uintptr_t host, int down, const char* code, const char* key,
                                 int control, int alt, int /*repeat*/, int composing) {
  return as_host(host)->key(down != 0, code, key, control != 0, alt != 0, composing != 0) ? 1 : 0;
}

VESK_WEB_EXPORT void vesk_web_text(std::uintptr_t host, std::uint32_t code_point) {
  as_host(host)->text(static_cast<char32_t>(code_point));
}

VESK_WEB_EXPORT void vesk_web_focus_lost(std::uintptr_t host) {
  as_host(host)->focus_lost();
}

VESK_WEB_EXPORT void vesk_web_flush(std::uintptr_t host) {
  as_host(host)->flush();
}

VESK_WEB_EXPORT const char* vesk_web_menu_text(std::uintptr_t host) {
  return as_host(host)->menu_text();
}

VESK_WEB_EXPORT void vesk_web_delete_host(std::uintptr_t host) {
  delete as_host(host);
}

// 0: the caption, 1: the text, 2: the suffix a save dialog's name must have. Empty when the
// dialog has answered already. The text stays until the next call.
VESK_WEB_EXPORT const char* vesk_web_dialog_field(int id, int which) {
  static std::string field;
  const auto dialog = vesk::desktop::web::find_dialog(id);
  field = !dialog      ? std::string()
          : which == 0 ? dialog->caption
          : which == 1 ? dialog->text
                       : dialog->request.filter_suffix;
  return field.c_str();
}

VESK_WEB_EXPORT void vesk_web_box_closed(int id) {
  if (auto dialog = vesk::desktop::web::take_dialog(id)) dialog->closed();
}

// The user's try of a name: null when the dialog answered with it (or had answered already),
// else why the name cannot be used, and the dialog stays open.
VESK_WEB_EXPORT const char* vesk_web_save_try(int id, const char* name) {
  static std::string refusal;
  const auto dialog = vesk::desktop::web::find_dialog(id);
  if (!dialog) return nullptr;
  if (auto reason = vesk::desktop::unusable_save_name(dialog->request, name)) {
    refusal = *reason;
    return refusal.c_str();
  }
  if (auto open = vesk::desktop::web::take_dialog(id)) {
    const auto& complete = open->request.complete_name;
    const std::string path = complete ? complete(name) : std::string(name);
    // Written into the program's files as on the desktop, then downloaded under its name.
    vesk::desktop::web::offer_download(path);
    open->answered(path);
  }
  return nullptr;
}

VESK_WEB_EXPORT void vesk_web_save_cancel(int id) {
  if (auto dialog = vesk::desktop::web::take_dialog(id)) dialog->answered(std::nullopt);
}

}  // extern "C"
