#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "graphics/events/event_queue.h"
#include "graphics/events/event_translation.h"
#include "graphics/events/input_lock.h"
#include "graphics/window/recent_fonts.h"
#include "platform/desktop/window.h"
#include "platform/raster/page.h"
#include "platform/threads/biased_mutex.h"
#include "platform/threads/sync.h"
#include "vesk/graphics.h"

namespace vesk {

inline constexpr int kPageCount = 4;
inline constexpr int kMouseKinds = 10;

// A click position as the mouse message carried it: client pixels, signed 16 bits each.
struct ClickPoint {
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(ClickPoint, ClickPoint) = default;
};
using ClickCallback = void (*)(int x, int y);

// Everything that belongs to one window. The fields of the record's definition come first, in its
// order, up to page_mutex; the fields that later calls needed follow. Nothing depends on the
// order: it keeps the record easy to hold against its definition. See open_graph_window and
// reset_drawing_state for the values. Some are part of the record by definition although nothing
// reads them back (marked below): they are set as defined and kept, not dead fields to remove.
//
// Shared: the window list's slot, the window's thread and every thread whose current window it
// is hold it, so it is freed only when no call holds it (docs/threads.md). The drawing state
// (colours, pen, fill, alignment, viewport, pages) is written and read under page_mutex, so
// threads drawing into one window never race on it, and so is the title (set_window_title
// changes it); width, height, back_buffered and close_exits are fixed before the record is
// shared.
struct WindowRecord : std::enable_shared_from_this<WindowRecord> {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::string title;  // UTF-8, read in the text encoding of the call that gave it
  std::deque<std::uint8_t> key_queue;
  std::int32_t fill_pattern = 0;
  Color fill_color = 0;
  std::int32_t dash_style = 0;
  std::int32_t dash_bits = 0;
  std::int32_t pen_width = 0;
  std::int32_t font_number = 0;  // never read: set_font's font is held by the pages
  std::int32_t text_orientation = 0;
  std::int32_t glyph_size = 0;  // never read
  std::int32_t justify_x = 0;
  std::int32_t justify_y = 0;
  std::int32_t view_left = 0;
  std::int32_t view_top = 0;
  std::int32_t view_right = 0;
  std::int32_t view_bottom = 0;
  std::int32_t view_clip = 0;  // never read: the pages hold the clip
  desktop::Window* window_handle = nullptr;
  // The pages; empty before the window thread makes them and after the teardown. "dc" is the
  // window system's "device context": a drawing surface with its pen, brush, font, clip and
  // origin, here a raster::Page drawing into its selected bitmap.
  std::array<std::optional<raster::Page>, kPageCount> page_dc;
  // What each page held before its own bitmap was selected into it (the window system's surfaces
  // start with a stock bitmap that must be selected back before they are deleted); put back at
  // the teardown.
  std::array<raster::Bitmap, kPageCount> page_old_bitmap;
  std::int32_t shown_page = 0;
  std::int32_t drawing_page = 0;
  bool back_buffered = false;
  bool close_exits = false;
  Color draw_color = 0;
  Color back_color = 0;
  std::unique_ptr<threads::AutoResetEvent> key_event;
  // Shared: the window thread keeps its own share while it signals the opener.
  std::shared_ptr<threads::AutoResetEvent> ready_event;
  std::uint32_t thread_id = 0;  // never read: filled in when the thread starts
  // Set by failing calls (graphics/window/errors.h); read and cleared by get_last_error. Any
  // thread drawing into the window may set it.
  std::atomic<std::int32_t> last_error{0};
  std::int32_t aspect_x = 0;  // aspect_x to glyph_scale_y_den: never read
  std::int32_t aspect_y = 0;
  std::int32_t glyph_scale_x_num = 0;
  std::int32_t glyph_scale_x_den = 0;
  std::int32_t glyph_scale_y_num = 0;
  std::int32_t glyph_scale_y_den = 0;
  std::int32_t text_align_stale = 0;
  // The window's one mouse position: where the last mouse message was, which every event
  // carries; under input_lock.
  std::int16_t mouse_x = 0;
  std::int16_t mouse_y = 0;
  std::array<std::deque<ClickPoint>, kMouseKinds> click_queue;
  std::array<bool, kMouseKinds> keep_clicks{};
  std::array<ClickCallback, kMouseKinds> click_callback{};
  bool auto_refresh = false;
  // Taken cheaply by the thread that opened the window (the program's drawing calls); the window
  // thread's paints and every other thread take it the slow way.
  std::unique_ptr<threads::BiasedMutex> page_mutex;
  // Guards the key queue and everything of the mouse above, which the program thread reads.
  std::shared_ptr<InputLock> input_lock = std::make_shared<InputLock>();
  // The window's events in order, and the keys and buttons they leave held; guarded by
  // input_lock.
  EventQueue events;
  HeldInput held_input;
  // Set by the window thread when the close button is pressed on a window opened without
  // close_exits; read and cleared by close_requested on the program's thread.
  std::atomic<bool> close_request{false};
  // Why the window thread could not make the window, for the opener's get_error_text; written
  // before ready_event is set.
  std::string open_failure;
  // The window's id in the window list; set when the list takes the record, never changed.
  std::atomic<std::int32_t> id{-3};
  // Set by the teardown under page_mutex, when the pages go: a call that finds it set acts as
  // for no current window, and one that was already on its way draws nowhere.
  std::atomic<bool> closed{false};
  // Set under page_mutex once the update region holds the whole window, cleared under it by the
  // paint that takes the region: until then every repaint request is inside what is asked for
  // already, and the busiest drawing calls look at this instead of their box.
  bool whole_window_requested = false;
  // The fonts the pages held before, for switching back to them; under page_mutex, let go with
  // the pages.
  RecentFonts<kPageCount> recent_fonts;
};

}  // namespace vesk
