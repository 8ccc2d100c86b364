#pragma once

#include <optional>

#include "graphics/window/page_lock.h"
#include "graphics/window/window_list.h"
#include "graphics/window/window_record.h"
#include "platform/raster/bitmap.h"

namespace vesk {

// A copy of an area of a page, taken and kept under the window's page mutex: the mutex is held
// for as long as the capture lives, so a save or a print writes exactly what was copied while no
// drawing call can change the page.
struct Capture {
  RecordRef record;  // held, so that the record outlives the lock
  PageLock lock;
  raster::Bitmap bitmap;
  int width = 0;
  int height = 0;
};

// Corners in client pixels, both included, in either order, clamped into the page; the window
// given (any thread may pass any window's handle) or with null the current window. Nullopt when
// that window was closed (before the call or while it waited for the pages).
std::optional<Capture> capture_area(desktop::Window* window, bool use_drawing_page, int x1, int y1,
                                    int x2, int y2);
// What a save or print of a closed window fails with.
inline constexpr const char* kClosedWindowText = "The window has been closed.";

}  // namespace vesk
