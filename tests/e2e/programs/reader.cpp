// Reads what the user types and clicks in one library window, as told: one command a line on
// standard input, each answered with one line on standard output.
//   reader TITLE LEFT TOP CLOSE_EXITS   opens a 640 x 480 window and prints "ready"
//   keys N         -> "keys B1 B2 ..." once read_key has given N bytes (-1 when it gave up)
//   waiting        -> "waiting 0" or "waiting 1": key_waiting
//   keep KIND 0|1  -> "ok": keep_clicks
//   click KIND     -> "click X Y" or "click none": read_click
//   handler KIND   -> "ok": from then on, every position of that kind prints
//                     "handled KIND X Y queued QX QY mouse MX MY" from the window's thread, with
//                     what the queue's newest entry and the mouse position held at the call
//   mouse          -> "mouse X Y": get_mouse_position
//   event TIMEOUT  -> "event TYPE X Y KEY REPEAT CHARACTER BUTTON CLICKS WHEEL MODIFIERS HELD LOST"
//                     or "event none": read_event
//   down KEY       -> "down 0" or "down 1": key_is_down
//   held           -> "held MODIFIERS BUTTONS": get_modifiers, get_mouse_buttons
//   point WHAT     -> "point X Y" or "point none": see widget_point
//   menu           -> "menu <entries>" of the system menu shown, or "menu none"
// At the end of its input it closes the window and ends with status 0.
#include <array>
#include <cstddef>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>

#include "graphics/window/window_list.h"
#include "gtk/toolkit_query.h"
#include "vesk/graphics.h"

namespace {

std::mutex output_mutex;
std::string title;

void say(const std::string& line) {
  std::lock_guard lock(output_mutex);
  std::cout << line << std::endl;
}

template <int Kind>
void print_handled(int x, int y) {
  // A handler must not call the library; it reads the record the window thread itself writes.
  const auto& record = *vesk::window_record(0);
  const vesk::ClickPoint newest = record.click_queue[Kind].back();
  say("handled " + std::to_string(Kind) + " " + std::to_string(x) + " " + std::to_string(y) +
      " queued " + std::to_string(newest.x) + " " + std::to_string(newest.y) + " mouse " +
      std::to_string(record.mouse_x) + " " + std::to_string(record.mouse_y));
}

template <int... Kinds>
constexpr auto make_handlers(std::integer_sequence<int, Kinds...>) {
  return std::array<void (*)(int, int), sizeof...(Kinds)>{print_handled<Kinds>...};
}
constexpr auto handlers = make_handlers(std::make_integer_sequence<int, 10>{});

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: reader TITLE LEFT TOP CLOSE_EXITS\n";
    return 2;
  }
  title = argv[1];
  if (open_graph_window(640, 480, title.c_str(), std::stoi(argv[2]), std::stoi(argv[3]), false,
                        std::stoi(argv[4]) != 0) != 0) {
    return 1;
  }
  say("ready");
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "keys") {
      int n = 0;
      in >> n;
      std::string bytes = "keys";
      for (int i = 0; i < n; ++i) {
        const int key = read_key();
        bytes += " " + std::to_string(key);
        if (key < 0) break;
      }
      say(bytes);
    } else if (command == "waiting") {
      say(std::string("waiting ") + (key_waiting() ? "1" : "0"));
    } else if (command == "keep") {
      int kind = 0, keep = 0;
      in >> kind >> keep;
      keep_clicks(kind, keep != 0);
      say("ok");
    } else if (command == "click") {
      int kind = 0, x = 0, y = 0;
      in >> kind;
      say(read_click(kind, &x, &y) ? "click " + std::to_string(x) + " " + std::to_string(y)
                                   : "click none");
    } else if (command == "handler") {
      int kind = 0;
      in >> kind;
      if (kind >= 0 && kind < 10) set_click_handler(kind, handlers[static_cast<std::size_t>(kind)]);
      say("ok");
    } else if (command == "mouse") {
      int x = 0, y = 0;
      get_mouse_position(&x, &y);
      say("mouse " + std::to_string(x) + " " + std::to_string(y));
    } else if (command == "event") {
      int timeout = 0;
      in >> timeout;
      VeskEvent e;
      if (!read_event(&e, timeout)) {
        say("event none");
        continue;
      }
      std::string text = "event";
      for (const int v : {e.type, e.x, e.y, e.key, e.repeat, e.character, e.button, e.clicks,
                          e.wheel, e.modifiers, e.held_buttons, e.lost})
        text += " " + std::to_string(v);
      say(text);
    } else if (command == "down") {
      int key = 0;
      in >> key;
      say(std::string("down ") + (key_is_down(key) ? "1" : "0"));
    } else if (command == "held") {
      say("held " + std::to_string(get_modifiers()) + " " + std::to_string(get_mouse_buttons()));
    } else if (command == "point") {
      std::string what;
      in >> what;
      const auto p = vesk::e2e::widget_point(title, what);
      say(p ? "point " + std::to_string(p->x) + " " + std::to_string(p->y) : "point none");
    } else if (command == "menu") {
      say("menu " + vesk::e2e::shown_system_menu().value_or("none"));
    } else {
      say("unknown command: " + command);
    }
  }
  close_graph_window(-2);
  return 0;
}
