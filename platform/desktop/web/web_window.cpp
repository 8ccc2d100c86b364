#include "platform/desktop/web/web_window.h"

#include "platform/desktop/messages.h"
#include "platform/desktop/queue.h"
#include "platform/desktop/web/dom_keys.h"
#include "platform/desktop/windows_1252.h"

// The page's side (web_library.js), called here on the main thread itself.
extern "C" {
void vesk_js_put_pixels(vesk::desktop::web::WebHostWindow* host, const std::uint32_t* pixels,
                        int left, int top, int width, int height);
void vesk_js_open_menu(vesk::desktop::web::WebHostWindow* host);
}

namespace vesk::desktop::web {

namespace {

// No caption shows more characters than this; a longer title would only cost time to lay out.
constexpr std::size_t kMaxCaptionBytes = 4096;

std::string utf8_prefix(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return std::string(text);
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0u) == 0x80u) --bytes;
  return std::string(text.substr(0, bytes));
}

// The keys that open the window's menu instead of reaching the program.
bool opens_menu(std::string_view key, bool control, bool alt) {
  if (control) return false;
  return key == "F10" || key == "ContextMenu" || (alt && key == " ");
}

}  // namespace

FrameMetrics frame_metrics(const WindowParams& params) {
  return params.titled ? FrameMetrics{1, 28} : FrameMetrics{3, 0};
}

WebHostWindow::WebHostWindow(Window& window)
    : window_(window),
      title_(utf8_prefix(window.params().title, kMaxCaptionBytes)),
      input_(window) {}

void WebHostWindow::flush() {
  pending_.flush(window_, [this](const Rect& rect, const raster::Bitmap& screen) {
    const int width = static_cast<int>(rect.width());
    const int height = static_cast<int>(rect.height());
    rgba_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::uint32_t* out = rgba_.data();
    // The screen holds 0x00RRGGBB; the canvas takes the bytes R, G, B, A in memory order.
    for (int y = rect.top; y < rect.bottom; ++y) {
      const auto* in = screen.scanline(y) + rect.left;
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = in[x];
        *out++ = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
      }
    }
    vesk_js_put_pixels(this, rgba_.data(), rect.left, rect.top, width, height);
  });
}

bool WebHostWindow::key(bool down, const char* code, const char* key, bool control, bool alt,
                        bool composing) {
  if (down && opens_menu(key, control, alt)) {
    vesk_js_open_menu(this);
    return true;
  }
  const unsigned vk = virtual_key(code, key);
  // Alt and the keys pressed with it (not Ctrl+Alt) are the window system's keys.
  const bool system_key = (alt && !control) || vk == VK_MENU;
  // The window ignores the release of a key it did not see go down (the one that opened the
  // menu, say), and counts a press of the key still down as a repeat.
  if (!down) {
    input_.key_up(vk, system_key);
    return true;
  }
  input_.key_down(vk, system_key);
  if (system_key) {
    if (vk == VK_F4) input_.close_keystroke();
    return true;
  }
  if (composing) return true;
  if (const auto c = typed_character(key, control)) text(*c);
  return true;
}

// One message a character: in Windows-1252 where it has the character, else its code point.
void WebHostWindow::text(char32_t c) {
  input_.typed(c);
}

void WebHostWindow::focus_lost() {
  input_.focus_lost();
}

const char* WebHostWindow::menu_text() {
  menu_text_.clear();
  auto add = [this](unsigned id, const std::string& text) {
    menu_text_ += std::to_string(id) + '\t' + text + '\n';
  };
  add(SC_MINIMIZE, "Minimize");
  add(SC_CLOSE, "Close");
  for (const MenuEntry& entry : window_.menu()) {
    if (entry.separator()) {
      menu_text_ += '\n';
    } else {
      add(entry.id, entry.text);
    }
  }
  return menu_text_.c_str();
}

}  // namespace vesk::desktop::web
