// Random message sequences into headless windows: keys, characters, mouse messages with any
// parameters, paints, close boxes and system commands, mixed with drawing, key reads through
// the page and windows closed and opened at any point of it.
#include <cstddef>
#include <cstdint>

#include "graphics/window/window_list.h"
#include "platform/desktop/headless/headless_backend.h"
#include "platform/desktop/messages.h"
#include "vesk/graphics.h"

namespace {

using namespace vesk::desktop;

constexpr unsigned kMessages[] = {
    WM_KEYDOWN,       WM_KEYUP,         WM_CHAR,       WM_PAINT,         WM_CLOSE,
    WM_SYSCOMMAND,    WM_NCHITTEST,     WM_MOUSEMOVE,  WM_LBUTTONDOWN,   WM_LBUTTONUP,
    WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,   WM_RBUTTONUP,  WM_RBUTTONDBLCLK, WM_MBUTTONDOWN,
    WM_MBUTTONUP,     WM_MBUTTONDBLCLK, WM_MOUSEWHEEL, WM_NULL};
// System commands that do something in a headless window (save asks for a name: none given).
constexpr unsigned kCommands[] = {1, 2, 3, 4, SC_MINIMIZE, SC_CLOSE, SC_KEYMENU, 0, 0xFFFF};

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool empty() const { return at >= size; }
  std::uint8_t byte() { return at < size ? data[at++] : 0; }
  std::uint32_t word() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | byte();
    return v;
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  use_headless_backend();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{data, size};
  if (open_graph_window(1 + in.byte() % 64, 1 + in.byte() % 64, in.byte() % 2 ? "f" : "", 0, 0,
                        in.byte() % 2 == 1, false) < 0)
    return 0;
  while (!in.empty()) {
    Window* window = vesk::current_window >= 0
                         ? vesk::window_handles[static_cast<std::size_t>(vesk::current_window)]
                         : nullptr;
    switch (in.byte() % 6) {
      case 0:
      case 1:
      case 2: {
        if (window == nullptr) break;
        const unsigned message = kMessages[in.byte() % std::size(kMessages)];
        WParam wparam = in.word();
        if (message == WM_SYSCOMMAND) wparam = kCommands[in.byte() % std::size(kCommands)];
        headless_backend()->inject(window, message, wparam, static_cast<LParam>(in.word()));
        break;
      }
      case 3:
        if (window == nullptr) break;
        set_draw_color(in.byte());
        draw_line(in.byte() - 8, in.byte() - 8, in.byte() - 8, in.byte() - 8);
        break;
      case 4:
        close_graph_window(in.byte() % 2 ? -1 : -2);
        break;
      case 5:
        open_graph_window(1 + in.byte() % 64, 1 + in.byte() % 64, "g", 0, 0, false, false);
        break;
    }
  }
  close_graph_window(-2);
  return 0;
}
