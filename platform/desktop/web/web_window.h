#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/input_messages.h"
#include "platform/desktop/pending_present.h"
#include "platform/desktop/window.h"

namespace vesk::desktop::web {

// The frame the page draws around a window's canvas, in CSS pixels; the page's style is made
// from these, and hit tests count with them.
struct FrameMetrics {
  int border = 0;   // on each side
  int caption = 0;  // above the canvas, of a titled window
};
FrameMetrics frame_metrics(const WindowParams& params);

// The page's side of one window. Made on the owner thread and handed to the browser's main
// thread, which alone touches its frame and deletes it; other threads only present through it.
class WebHostWindow {
 public:
  explicit WebHostWindow(Window& window);

  Window& window() { return window_; }
  const std::string& title() const { return title_; }
  // Any thread (the one painting, to present).
  PendingPresent& pending() { return pending_; }

  // Main thread from here on.
  // Puts what was presented since the last flush on the canvas.
  void flush();
  // A key event of the window; false when the page should handle it itself. A key that opens
  // the system menu opens it. `composing`: the browser composes the key's character (a dead
  // key, an input method), which comes as text() when done.
  bool key(bool down, const char* code, const char* key, bool control, bool alt, bool composing);
  // A character the browser composed or inserted.
  void text(char32_t c);
  // The canvas lost the keyboard: every key counts as up.
  void focus_lost();
  // The system menu's entries, one a line: the id, a tab, the text (an empty line: separator).
  const char* menu_text();

 private:
  Window& window_;
  std::string title_;  // UTF-8
  PendingPresent pending_;
  InputMessages input_;  // the keys, characters and focus, as the other backends post them
  std::vector<std::uint32_t> rgba_;  // the pixels of a flush, as the canvas takes them
  std::string menu_text_;
};

}  // namespace vesk::desktop::web
