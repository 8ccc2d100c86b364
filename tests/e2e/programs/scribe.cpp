// Draws on library windows as told: one command a line on standard input, each answered with
// one line on standard output once it is done, so that a test knows where the program is.
//   open W H LEFT TOP CLOSE_EXITS [TITLE]  -> "opened ID" (or "opened -1")
//   color C | line X1 Y1 X2 Y2 | fill PATTERN C | bar L T R B | text X Y TEXT  -> "ok"
//   save ID PATH     -> "saved" or "failed": the window's shown page as a BMP file
//   painted ID       -> "painted" once the window has shown everything drawn so far
//   close ID         -> "closed" once close_graph_window(ID) has returned
//   point TITLE WHAT -> "point X Y" or "point none": see widget_point
//   menu             -> "menu <entries>" of the system menu shown, or "menu none"
//   filters          -> "filters <names> shown <name>" of the file chooser shown, or "filters none"
//   filename         -> "filename <name>" typed into the file chooser shown, or "filename none"
//   message          -> "message <text>" of the message box or question shown, or "message none"
//   pages DRAW SHOW  -> "ok": the current window's drawing and shown pages
//   closed           -> "closed yes" once for each press of the close button, else "closed no"
//   encoding N       -> "ok": set_text_encoding(N)
//   title TEXT       -> "title ok" or "title failed WHY": the current window's new title
//   cursor SHAPE VISIBLE -> "cursor ok" or "cursor failed WHY": its pointer's shape and visibility
//   copytext TEXT    -> "copytext ok" or "copytext failed WHY": the text onto the clipboard
//   copyimage X1 Y1 X2 Y2 -> "copyimage ok" or "copyimage failed WHY": that area of the shown page
//   paste            -> "paste text TEXT" (the clipboard's text) or "paste null WHY"
//   event MS         -> "event TYPE" of the next event (waiting at most MS), or "event none"
// At the end of its input it closes every window and ends with status 0.
#include <chrono>
#include <climits>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "graphics/window/window_list.h"
#include "gtk/toolkit_query.h"
#include "vesk/graphics.h"

namespace {

void answer(const std::string& line) {
  std::cout << line << std::endl;
}

vesk::desktop::Window* window_of(int id) {
  return vesk::window_handle(id);
}

std::string rest_of(std::istringstream& in) {
  std::string rest;
  std::getline(in >> std::ws, rest);
  return rest;
}

}  // namespace

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "open") {
      int w = 0, h = 0, left = 0, top = 0, close_exits = 0;
      in >> w >> h >> left >> top >> close_exits;
      const std::string title = rest_of(in);
      answer("opened " + std::to_string(open_graph_window(w, h, title.c_str(), left, top, false,
                                                          close_exits != 0)));
    } else if (command == "color") {
      int c = 0;
      in >> c;
      set_draw_color(c);
      answer("ok");
    } else if (command == "line") {
      int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      in >> x1 >> y1 >> x2 >> y2;
      draw_line(x1, y1, x2, y2);
      answer("ok");
    } else if (command == "fill") {
      int pattern = 0, c = 0;
      in >> pattern >> c;
      select_fill(pattern, c);
      answer("ok");
    } else if (command == "bar") {
      int l = 0, t = 0, r = 0, b = 0;
      in >> l >> t >> r >> b;
      fill_bar(l, t, r, b);
      answer("ok");
    } else if (command == "text") {
      int x = 0, y = 0;
      in >> x >> y;
      draw_text_at(x, y, rest_of(in).c_str());
      answer("ok");
    } else if (command == "save") {
      int id = 0;
      in >> id;
      const std::string path = rest_of(in);
      vesk::desktop::Window* window = window_of(id);
      const bool saved =
          window != nullptr && save_image(path.c_str(), 0, 0, INT_MAX, INT_MAX, false,
                                          reinterpret_cast<WindowHandle>(window));
      answer(saved ? "saved" : "failed");
    } else if (command == "painted") {
      int id = 0;
      in >> id;
      vesk::desktop::Window* window = window_of(id);
      const bool painted =
          window != nullptr && window->wait_until_painted(std::chrono::seconds(10));
      answer(painted ? "painted" : "not painted");
    } else if (command == "close") {
      int id = 0;
      in >> id;
      close_graph_window(id);
      answer("closed");
    } else if (command == "point") {
      std::string title, what;
      in >> title >> what;
      const auto p = vesk::e2e::widget_point(title, what);
      answer(p ? "point " + std::to_string(p->x) + " " + std::to_string(p->y) : "point none");
    } else if (command == "menu") {
      answer("menu " + vesk::e2e::shown_system_menu().value_or("none"));
    } else if (command == "filters") {
      answer("filters " + vesk::e2e::shown_file_filters().value_or("none"));
    } else if (command == "filename") {
      answer("filename " + vesk::e2e::shown_file_name().value_or("none"));
    } else if (command == "message") {
      answer("message " + vesk::e2e::shown_message().value_or("none"));
    } else if (command == "pages") {
      int drawing = 0, shown = 0;
      in >> drawing >> shown;
      set_drawing_page(drawing);
      set_shown_page(shown);
      answer("ok");
    } else if (command == "encoding") {
      int encoding = 0;
      in >> encoding;
      set_text_encoding(encoding);
      answer("ok");
    } else if (command == "title") {
      const std::string title = rest_of(in);
      answer(set_window_title(title.c_str()) ? "title ok"
                                             : std::string("title failed ") + get_error_text());
    } else if (command == "cursor") {
      int shape = 0, visible = 1;
      in >> shape >> visible;
      answer(set_cursor_shape(shape) && set_cursor_visible(visible != 0)
                 ? "cursor ok"
                 : std::string("cursor failed ") + get_error_text());
    } else if (command == "copytext") {
      const std::string text = rest_of(in);
      answer(copy_text_to_clipboard(text.c_str())
                 ? "copytext ok"
                 : std::string("copytext failed ") + get_error_text());
    } else if (command == "copyimage") {
      int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      in >> x1 >> y1 >> x2 >> y2;
      answer(copy_image_to_clipboard(x1, y1, x2, y2, false)
                 ? "copyimage ok"
                 : std::string("copyimage failed ") + get_error_text());
    } else if (command == "paste") {
      const char* text = get_clipboard_text();
      answer(text != nullptr ? std::string("paste text ") + text
                             : std::string("paste null ") + get_error_text());
    } else if (command == "event") {
      int timeout = 0;
      in >> timeout;
      VeskEvent event;
      answer(read_event(&event, timeout) ? "event " + std::to_string(event.type) : "event none");
    } else if (command == "closed") {
      answer(close_requested() ? "closed yes" : "closed no");
    } else {
      answer("unknown command: " + command);
    }
  }
  close_graph_window(-2);
  return 0;
}
