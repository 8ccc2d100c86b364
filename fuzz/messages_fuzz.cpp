// Random message sequences into a headless window: keys, characters, mouse messages with any
// parameters, paints, close boxes and system commands, mixed with drawing, blocks of pixels put
// from the input (through the checked call) and read back, and, in some inputs, windows closed
// and opened at any point of it.
//
// Opening a window costs a thread and five bitmaps, far more than most inputs' work, so one
// window lives as long as the process and each input drives its queue. Before each input the
// window is brought back to the state of a new one (its queued messages handled, queues and
// handlers emptied, pages cleared, drawing state reset) and every other window is closed, so
// inputs stay independent. An input that closes the window gets a new one on the next input.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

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

constexpr int kWidth = 48;
constexpr int kHeight = 32;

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
  // Small values mostly, now and then any int.
  int coordinate() {
    if (byte() % 8 == 0) return static_cast<int>(word());
    return static_cast<int>(byte()) - 100;
  }
  // The next bytes of the input, at most `limit`, in a buffer of exactly their size.
  std::vector<unsigned char> bytes(std::size_t limit) {
    const std::size_t n = std::min(limit, size - std::min(at, size));
    std::vector<unsigned char> out(data + at, data + at + n);
    at += n;
    return out;
  }
};

// The last message of a flush: a middle double click at (-32768, -32768). Inputs never send it
// (their one such message is changed), so seeing it means every message before it was handled.
constexpr unsigned kFlushMessage = WM_MBUTTONDBLCLK;
constexpr int kFlushKind = WM_MBUTTONDBLCLK - WM_MOUSEMOVE;
constexpr std::int16_t kFlushCoordinate = INT16_MIN;
const LParam kFlushParam = make_point_param(kFlushCoordinate, kFlushCoordinate);

std::mutex flush_mutex;
std::condition_variable flush_cv;
bool flushed = false;

void note_flush(int x, int y) {
  if (x != kFlushCoordinate || y != kFlushCoordinate) return;
  std::lock_guard lock(flush_mutex);
  flushed = true;
  flush_cv.notify_all();
}

// Waits until the window's thread has handled every message queued for it so far.
void flush(vesk::WindowRecord& record) {
  {
    std::lock_guard input_lock(record.input_lock->mutex);
    record.click_callback[kFlushKind] = note_flush;
  }
  std::unique_lock lock(flush_mutex);
  flushed = false;
  headless_backend()->inject(record.window_handle, kFlushMessage, 0, kFlushParam);
  flush_cv.wait(lock, [] { return flushed; });
}

int home = -1;  // the long-lived window's id

// The long-lived window as a new window is, current, and the only one open.
void reset_home(bool back_buffered) {
  for (int id = 0; id < vesk::window_count(); ++id)
    if (id != home && vesk::window_handle(id) != nullptr) close_graph_window(id);
  if (home < 0 || vesk::window_handle(home) == nullptr)
    home = open_graph_window(kWidth, kHeight, "f", 0, 0, false, false);
  if (home < 0 || !select_window(home)) std::abort();
  vesk::WindowRecord& record = *vesk::lookup_window(nullptr);
  flush(record);
  {
    std::lock_guard input_lock(record.input_lock->mutex);
    record.key_queue.clear();
    for (auto& queue : record.click_queue) queue.clear();
    record.keep_clicks.fill(false);
    record.click_callback.fill(nullptr);
    record.mouse_x = 0;
    record.mouse_y = 0;
  }
  record.key_event->wait_for(std::chrono::milliseconds(0));
  record.close_request = false;
  record.back_buffered = back_buffered;
  reset_drawing_state();
  for (int page = 0; page < 4; ++page) {
    set_drawing_page(page);
    clear_window();
  }
  reset_drawing_state();
  set_draw_color(15);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  use_headless_backend();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{data, size};
  // The first byte: bit 0 opens the window back-buffered; bits 1 and 2 both set allow a few
  // windows to be closed and opened. Those cost a thread each, ten times a plain input, so most
  // inputs keep to the one window.
  const std::uint8_t flags = in.byte();
  reset_home((flags & 1) != 0);
  int window_changes = (flags & 6) == 6 ? 4 : 0;
  while (!in.empty()) {
    Window* window = vesk::window_handle(get_current_window());
    switch (in.byte() % 12) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4: {
        if (window == nullptr) break;
        const unsigned message = kMessages[in.byte() % std::size(kMessages)];
        WParam wparam = in.word();
        if (message == WM_SYSCOMMAND) wparam = kCommands[in.byte() % std::size(kCommands)];
        auto lparam = static_cast<LParam>(in.word());
        if (message == kFlushMessage && lparam == kFlushParam) lparam ^= 1;
        headless_backend()->inject(window, message, wparam, lparam);
        break;
      }
      case 5:
      case 6:
        if (window == nullptr) break;
        set_draw_color(in.byte());
        draw_line(in.byte() - 8, in.byte() - 8, in.byte() - 8, in.byte() - 8);
        break;
      case 7: {
        const std::uint8_t what = in.byte();
        if (window_changes == 0) break;
        --window_changes;
        if (what % 3 == 2)
          open_graph_window(1 + in.byte() % 64, 1 + in.byte() % 64, "g", 0, 0, false, false);
        else
          close_graph_window(what % 3 == 1 ? -1 : -2);
        break;
      }
      case 8:
      case 9: {
        // A block from outside: whatever header and size the input gives.
        if (window == nullptr) break;
        const int left = in.coordinate();
        const int top = in.coordinate();
        const int operation = in.byte() % 6;
        const std::vector<unsigned char> block = in.bytes(in.byte());
        put_image_checked(left, top, block.empty() ? nullptr : block.data(), block.size(),
                          operation);
        break;
      }
      case 10:
      case 11: {
        // A block read from the page, partly or wholly off it, and put back elsewhere.
        if (window == nullptr) break;
        const int left = in.coordinate();
        const int top = in.coordinate();
        const auto right = static_cast<int>(
            std::min<std::int64_t>(std::int64_t{left} + in.byte() % 80, INT32_MAX));
        const auto bottom =
            static_cast<int>(std::min<std::int64_t>(std::int64_t{top} + in.byte() % 40, INT32_MAX));
        const unsigned size = image_size(left, top, right, bottom);
        if (size == 0) break;
        std::vector<unsigned char> block(size);
        get_image(left, top, right, bottom, block.data());
        put_image(in.coordinate(), in.coordinate(), block.data(), in.byte() % 5);
        break;
      }
    }
  }
  return 0;
}
