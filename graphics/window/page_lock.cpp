#include "graphics/window/page_lock.h"

#include <optional>

namespace vesk {

raster::Page& closed_window_page() {
  // Reset at every use: a call before this one may have selected a pen or moved the origin.
  thread_local std::optional<raster::Page> page;
  page.emplace();
  return *page;
}

}  // namespace vesk
