#include "platform/desktop/gtk/gtk_backend.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <vector>

#include "platform/desktop/gtk/dialogs.h"
#include "platform/desktop/gtk/gtk_window.h"
#include "platform/desktop/gtk/toolkit_thread.h"
#include "platform/desktop/messages.h"

namespace vesk::desktop {

namespace {

// The GTK side of a window, from its backend slot; null before it is made and after it is gone.
GtkHostWindow* host(const Window& window) {
  return static_cast<GtkHostWindow*>(window.backend_data());
}

// Every call hands its work to the toolkit thread. Calls about one window come from its owner
// thread (the desktop layer sees to that), so a window's GtkHostWindow is only deleted, on the
// toolkit thread, after the last task that uses it.
class GtkBackend final : public Backend {
 public:
  const char* name() const override { return "gtk"; }

  bool create_window(Window& window) override {
    auto made = std::make_unique<GtkHostWindow>(window);
    std::string error;
    if (!made->make_surface(error)) {
      set_last_error_text(error);
      return false;
    }
    GtkHostWindow* w = made.release();
    window.set_backend_data(w);
    // Built while the owner thread goes on (making its pages, say): nothing that can fail is
    // left, and whatever the owner asks of the window later is queued behind the building.
    gtk::post([w] { w->build(); });
    return true;
  }

  void show_window(Window& window) override {
    if (GtkHostWindow* w = host(window)) gtk::post([w] { w->show(); });
  }

  void present(Window& window, const Rect& rect) override {
    GtkHostWindow* w = host(window);
    if (w == nullptr) return;
    // The toolkit thread copies the screen's pixels itself, between paints. While a flush is on
    // its way, later presents only add to it.
    if (w->pending().add(rect)) gtk::post([w] { w->flush_pending(); });
  }

  void destroy_window(Window& window) override {
    const Window* owner = &window;
    gtk::post([owner] { gtk::forget_dialog_owner(owner); });
    GtkHostWindow* w = host(window);
    if (w == nullptr) return;
    window.set_backend_data(nullptr);
    gtk::post([w] { delete w; });
  }

  void minimize_window(Window& window) override {
    if (GtkHostWindow* w = host(window)) gtk::post([w] { w->minimize(); });
  }

  void open_system_menu(Window& window) override {
    if (GtkHostWindow* w = host(window)) gtk::post([w] { w->open_system_menu(nullptr); });
  }

  int hit_test(Window& window, Point screen) override {
    const GtkHostWindow* w = host(window);
    return w != nullptr ? w->hit_test(screen) : HTNOWHERE;
  }

  void begin_move_drag(Window& window, Point screen, WParam press) override {
    // The stamp is the press's event time, which GTK wants back.
    const auto time = static_cast<std::uint32_t>(press);
    if (GtkHostWindow* w = host(window))
      gtk::post([w, screen, time] { w->begin_move_drag(screen, time); });
  }

  void message_box(const std::string& caption, const std::string& text) override {
    show_message_box(nullptr, caption, text);
  }

  void message_box_for(Window& owner, const std::string& caption,
                       const std::string& text) override {
    show_message_box(&owner, caption, text);
  }

  void close_dialogs(Window& owner) override {
    const Window* o = &owner;
    gtk::post([o] { gtk::close_dialogs_of(o); });
  }

  std::optional<std::string> ask_save_file_name(const SaveFileRequest& request) override {
    if (gtk::on_toolkit_thread()) return std::nullopt;
    auto chosen = std::make_shared<std::promise<std::optional<std::string>>>();
    auto result = chosen->get_future();
    gtk::post([request, chosen] {
      gtk::open_save_dialog(request, [chosen](std::optional<std::string> path) {
        chosen->set_value(std::move(path));
      });
    });
    return result.get();
  }

 private:
  void show_message_box(const Window* owner, const std::string& caption, const std::string& text) {
    // On stderr too, as headless: the console is where a console program's user looks, and
    // the box may be out of sight.
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    // On the toolkit thread the box is shown without waiting: waiting there would stop the
    // very loop that serves the box.
    if (gtk::on_toolkit_thread()) return gtk::open_message_box(caption, text, [] {});
    auto closed = std::make_shared<std::promise<void>>();
    auto result = closed->get_future();
    gtk::post([caption, text, closed, owner] {
      gtk::open_message_box(
          caption, text, [closed] { closed->set_value(); }, owner);
    });
    result.wait();
  }
};

}  // namespace

std::unique_ptr<Backend> make_gtk_backend(std::string* why_not) {
  if (gtk::start_toolkit_thread(why_not)) return std::make_unique<GtkBackend>();
  return nullptr;
}

}  // namespace vesk::desktop
