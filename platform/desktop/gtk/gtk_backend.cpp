#include "platform/desktop/gtk/gtk_backend.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/desktop/gtk/clipboard.h"
#include "platform/desktop/gtk/dialogs.h"
#include "platform/desktop/gtk/gtk_window.h"
#include "platform/desktop/gtk/print_dialog.h"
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
    GtkHostWindow* w = host(window);
    if (w == nullptr) return;
    window.set_backend_data(nullptr);
    gtk::post([w] { delete w; });
  }

  void minimize_window(Window& window) override {
    if (GtkHostWindow* w = host(window)) gtk::post([w] { w->minimize(); });
  }

  bool set_title(Window& window, const std::string& title) override {
    if (GtkHostWindow* w = host(window)) gtk::post([w, title] { w->set_title(title); });
    return true;
  }

  bool set_cursor(Window& window, CursorShape shape, bool visible) override {
    if (GtkHostWindow* w = host(window))
      gtk::post([w, shape, visible] { w->set_cursor(shape, visible); });
    return true;
  }

  // The clipboard is taken on the toolkit thread; the caller waits for that, so that a program
  // reading the clipboard right after finds what it put there.
  bool set_clipboard_text(const std::string& text) override {
    gtk::call([&text] { gtk::set_clipboard_text(text); });
    return true;
  }

  bool set_clipboard_image(raster::Bitmap picture) override {
    std::string error;
    if (gtk::call([&] { return gtk::set_clipboard_image(picture, error); })) return true;
    set_last_error_text(error);
    return false;
  }

  void request_clipboard_text(std::function<void(ClipboardAnswer)> answered) override {
    gtk::post([answered = std::move(answered)]() mutable {
      gtk::request_clipboard_text(std::move(answered));
    });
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

  DismissDialog open_message_box(const std::string& caption, const std::string& text,
                                 std::function<void()> closed) override {
    // On the toolkit thread the box is shown and the caller not kept: waiting there would stop
    // the very loop that serves the box.
    if (gtk::on_toolkit_thread()) {
      gtk::open_message_box(
          caption, text, [] {}, std::make_shared<gtk::DialogSlot>());
      closed();
      return [] {};
    }
    return open_in_slot([caption, text, closed = std::move(closed)](
                            const std::shared_ptr<gtk::DialogSlot>& slot) mutable {
      gtk::open_message_box(caption, text, std::move(closed), slot);
    });
  }

  DismissDialog open_save_dialog(
      const SaveFileRequest& request,
      std::function<void(std::optional<std::string>)> answered) override {
    if (gtk::on_toolkit_thread()) {
      answered(std::nullopt);
      return [] {};
    }
    return open_in_slot([request, answered = std::move(answered)](
                            const std::shared_ptr<gtk::DialogSlot>& slot) mutable {
      gtk::open_save_dialog(request, std::move(answered), slot);
    });
  }

  DismissDialog open_print_dialog(std::function<void(printing::Choice)> answered) override {
    if (gtk::on_toolkit_thread()) {
      answered(printing::Choice{});
      return [] {};
    }
    return open_in_slot(
        [answered = std::move(answered)](const std::shared_ptr<gtk::DialogSlot>& slot) mutable {
          printing::gtk::open_print_dialog(std::move(answered), slot);
        });
  }

 private:
  // Opens a dialog on the toolkit thread, in a slot that the returned dismissal closes.
  template <class Open>
  static DismissDialog open_in_slot(Open open) {
    auto slot = std::make_shared<gtk::DialogSlot>();
    gtk::post([slot, open = std::move(open)]() mutable { open(slot); });
    return [slot] { gtk::post([slot] { gtk::dismiss(slot); }); };
  }
};

}  // namespace

std::unique_ptr<Backend> make_gtk_backend(std::string* why_not) {
  if (gtk::start_toolkit_thread(why_not)) return std::make_unique<GtkBackend>();
  return nullptr;
}

}  // namespace vesk::desktop
