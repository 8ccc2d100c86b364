// A window of the desktop layer, without the library, whose procedure prints the input and
// command messages it gets, one a line: "<message> <wParam> <lParam>" with the names used
// below. Everything else goes to the default procedure, as a window's own would.
//   probe TITLE LEFT TOP    (an empty TITLE, "", gives a window without caption)
// It prints "ready" once shown, then answers commands on standard input:
//   menu        -> "menu <entries>" of the system menu shown, or "menu none"
//   point WHAT  -> "point X Y" or "point none": see widget_point
//   box TEXT    -> shows an error box captioned "Error"; "box closed" once the user closed it
//   ask MAX     -> shows the save dialog for names up to MAX bytes; "file PATH" or "file none"
// At the end of its input it ends with status 0.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "gtk/toolkit_query.h"
#include "platform/desktop/backend.h"
#include "platform/desktop/messages.h"
#include "platform/desktop/modal_loop.h"
#include "platform/desktop/queue.h"
#include "platform/desktop/window.h"

namespace {

using namespace vesk::desktop;

std::mutex output_mutex;

void say(const std::string& line) {
  std::lock_guard lock(output_mutex);
  std::cout << line << std::endl;
}

const char* message_name(unsigned message) {
  switch (message) {
    case WM_KEYDOWN:
      return "keydown";
    case WM_KEYUP:
      return "keyup";
    case WM_CHAR:
      return "char";
    case WM_SYSCOMMAND:
      return "syscommand";
    case WM_CLOSE:
      return "close";
    case WM_MOUSEMOVE:
      return "mousemove";
    case WM_LBUTTONDOWN:
      return "lbuttondown";
    case WM_LBUTTONUP:
      return "lbuttonup";
    case WM_LBUTTONDBLCLK:
      return "lbuttondblclk";
    case WM_RBUTTONDOWN:
      return "rbuttondown";
    case WM_RBUTTONUP:
      return "rbuttonup";
    case WM_RBUTTONDBLCLK:
      return "rbuttondblclk";
    case WM_MBUTTONDOWN:
      return "mbuttondown";
    case WM_MBUTTONUP:
      return "mbuttonup";
    case WM_MBUTTONDBLCLK:
      return "mbuttondblclk";
    case WM_MOUSEWHEEL:
      return "mousewheel";
    default:
      return nullptr;
  }
}

Result procedure(Window* window, unsigned message, WParam wparam, LParam lparam) {
  if (const char* name = message_name(message))
    say(std::string(name) + " " + std::to_string(wparam) + " " + std::to_string(lparam));
  if (message == WM_CLOSE) return 0;
  const Result result = default_window_procedure(window, message, wparam, lparam);
  // A window without caption is dragged by its whole frame.
  if (message == WM_NCHITTEST && window->params().title.empty() && result != HTCLIENT)
    return HTCAPTION;
  return result;
}

void answer_commands(std::string title) {
  std::string command;
  while (std::cin >> command) {
    if (command == "menu") {
      say("menu " + vesk::e2e::shown_system_menu().value_or("none"));
    } else if (command == "point") {
      std::string what;
      std::cin >> what;
      const auto p = vesk::e2e::widget_point(title, what);
      say(p ? "point " + std::to_string(p->x) + " " + std::to_string(p->y) : "point none");
    } else if (command == "box") {
      std::string text;
      std::getline(std::cin >> std::ws, text);
      message_box("Error", text);
      say("box closed");
    } else if (command == "ask") {
      SaveFileRequest request;
      std::cin >> request.max_length;
      const auto file = ask_save_file_name(request);
      say("file " + file.value_or("none"));
    }
  }
  std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s TITLE LEFT TOP\n", argv[0]);
    return 2;
  }
  WindowParams params;
  params.title = argv[1];
  params.titled = !params.title.empty();
  params.left = std::atoi(argv[2]);
  params.top = std::atoi(argv[3]);
  params.width = 640;
  params.height = 480;
  Window* window = create_window(params, procedure);
  if (window == nullptr) {
    std::fprintf(stderr, "probe: %s\n", last_error_text().c_str());
    return 1;
  }
  window->append_menu_separator();
  window->append_menu_item(4, "Save image as...");
  window->append_menu_item(1, "Print 2\" wide...");
  window->append_menu_item(2, "Print 4.5\" wide...");
  window->append_menu_item(3, "Print 7\" wide...");
  window->append_menu_separator();
  show_window(window);
  update_window(window);
  say("ready");
  std::thread(answer_commands, params.title).detach();

  Message message;
  while (get_message(message)) dispatch_message(message);
  return 0;
}
