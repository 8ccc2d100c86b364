#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <utility>

#include "graphics/control/window_open.h"
#include "graphics/control/window_procedure.h"
#include "graphics/draw/drawing.h"
#include "graphics/draw/text_encoding.h"
#include "graphics/window/errors.h"
#include "graphics/window/window_list.h"
#include "platform/desktop/backend.h"
#include "platform/desktop/queue.h"

namespace vesk {
namespace {

std::once_flag class_registration;
void* instance_handle = nullptr;

bool make_pages(WindowRecord& record) {
  try {
    for (auto& page : record.page_dc) page.emplace();
    for (std::size_t i = 0; i < record.page_dc.size(); ++i) {
      record.page_old_bitmap[i] =
          record.page_dc[i]->select_bitmap(raster::Bitmap(record.width, record.height));
    }
    return true;
  } catch (const std::bad_alloc&) {
    for (auto& page : record.page_dc) page.reset();
    return false;
  }
}

// open_graph_window's failure, for get_last_error and get_error_text.
int refuse_window(int width, int height, const std::string& why) {
  set_error_text_f("open_graph_window: a window of %d x %d pixels cannot be made: %s", width,
                   height, why.c_str());
  return -1;
}

// A side out of range is the caller's argument, not a failure of the system.
int refuse_side(int width, int height, const char* why) {
  refuse_argument("open_graph_window: a window of %d x %d pixels cannot be made: %s", width, height,
                  why);
  return -1;
}

}  // namespace

bool library_entry(void* instance) {
  // Threads that open their first windows at once: one registers, the others wait for it.
  bool registered = true;
  std::call_once(class_registration, [&] {
    instance_handle = instance;
    registered = register_graph_class();
  });
  return registered;
}

// Windows of this library all run window_procedure; what registration needs from the window
// system is that it is up, which choosing the backend ensures (it falls back to headless).
bool register_graph_class() {
  desktop::backend();
  return true;
}

std::uint32_t window_thread(RecordRef record, std::shared_ptr<threads::AutoResetEvent> ready) {
  // A click handler draws into its own window unless it selects another.
  choose_window(record);
  if (!window_size_fits(record->width, record->height)) {
    desktop::set_last_error_text(std::strerror(ENOMEM));
    error_box(nullptr);
    record->open_failure = desktop::last_error_text();
    ready->set();
    return 0;
  }
  desktop::WindowParams params;
  params.title = record->title;
  params.titled = !record->title.empty();
  params.left = record->left;
  params.top = record->top;
  params.width = record->width;
  params.height = record->height;

  desktop::Window* window = desktop::create_window(params, window_procedure);
  if (window == nullptr) {
    error_box(nullptr);
    record->open_failure = desktop::last_error_text();
    // No window: the opener sees window_handle still null once it is woken, and frees the record
    // (but not the event: this thread holds a share of it until set() has returned).
    ready->set();
    return 0;
  }

  window->append_menu_separator();
  window->append_menu_item(kSaveCommand, "Save image as...");
  window->append_menu_item(kPrint2Command, "Print 2\" wide...");
  window->append_menu_item(kPrint45Command, "Print 4.5\" wide...");
  window->append_menu_item(kPrint7Command, "Print 7\" wide...");
  window->append_menu_separator();
  window->append_menu_item(kCopyImageCommand, "Copy image");

  record->window_handle = window;
  window->set_user_data(record.get());

  record->shown_page = 0;
  record->drawing_page = 0;
  record->click_callback.fill(nullptr);
  record->keep_clicks.fill(false);

  const bool pages_made = [&] {
    const PageLock lock(*record);
    return make_pages(*record);
  }();
  if (!pages_made) {
    // A window whose pages do not exist must never reach the window list.
    window->set_user_data(nullptr);
    desktop::destroy_window(window);
    record->window_handle = nullptr;
    desktop::set_last_error_text("Not enough memory for the window's pages.");
    error_box(nullptr);
    record->open_failure = desktop::last_error_text();
    ready->set();
    return 0;
  }

  desktop::show_window(window);
  window->invalidate(std::nullopt);
  desktop::update_window(window);
  ready->set();

  desktop::Message message;
  while (desktop::get_message(message)) desktop::dispatch_message(message);
  const auto code = static_cast<std::uint32_t>(message.wparam);

  // The window goes with its thread; its messages are dropped from here on. The thread's hold on
  // the record goes last: any other thread still inside a call keeps its own.
  desktop::destroy_window(window);
  detach_record(window);
  return code;
}

}  // namespace vesk

extern "C" int open_graph_window(int width, int height, const char* title, int left, int top,
                                 bool back_buffered, bool close_exits) {
  using namespace vesk;
  // Sides out of range are refused here; sizes beyond what memory allows fail in the window
  // thread.
  if (width < 1 || height < 1) return refuse_side(width, height, "a side is below 1 pixel");
  if (width > kMaxWindowSide || height > kMaxWindowSide) {
    return refuse_side(width, height,
                       ("a side is over " + std::to_string(kMaxWindowSide) + " pixels").c_str());
  }
  if (!library_entry(nullptr)) return refuse_window(width, height, desktop::last_error_text());

  RecordRef record;
  try {
    record = std::make_shared<WindowRecord>();
    record->key_event = std::make_unique<threads::AutoResetEvent>();
    // Shared with the window thread, which may still be inside set() when this thread wakes.
    record->ready_event = std::make_shared<threads::AutoResetEvent>();
    record->page_mutex = std::make_unique<threads::BiasedMutex>();
  } catch (const std::bad_alloc&) {
    return refuse_window(width, height, std::strerror(ENOMEM));
  }
  record->width = width;
  record->height = height;
  record->left = left;
  record->top = top;
  record->back_buffered = back_buffered;
  record->close_exits = close_exits;
  // Read once, in the encoding of this call: the window shows it and prints it as it was then.
  record->title = title != nullptr ? raster::to_utf8(title, text_encoding()) : "";
  record->page_mutex->favour_calling_thread();

  const std::shared_ptr<threads::AutoResetEvent> ready = record->ready_event;
  if (!threads::start_thread([record, ready] { window_thread(record, ready); },
                             &record->thread_id)) {
    error_box(nullptr);
    return refuse_window(width, height, desktop::last_error_text());
  }
  // The thread sets ready_event both when the window is ready and when it gave up; only in the
  // first case has it stored the window's handle.
  ready->wait();
  if (record->window_handle == nullptr) return refuse_window(width, height, record->open_failure);

  // The window is cleared by exactly these calls, as this thread's current window before any
  // other thread can see it; the black diagonal is covered by the bar at once and is kept on
  // purpose, not a stray line.
  choose_window(record);
  reset_drawing_state();
  set_draw_color(0);
  draw_line(0, 0, width - 1, height - 1);
  select_fill(1, 0);
  fill_bar(0, 0, width - 1, height - 1);
  set_draw_color(15);
  select_fill(1, 15);
  return add_window(std::move(record));
}
