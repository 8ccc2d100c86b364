#pragma once

#include <cstdint>
#include <optional>

#include "platform/raster/geometry.h"

namespace vesk::desktop::gtk {

// Tells double clicks from single ones the way the window procedure expects them: the second
// press of the same button, soon enough and near enough to the first, is a double click; the
// press after a double click starts afresh.
class ClickTracker {
 public:
  struct Limits {
    std::uint32_t time_ms = 400;  // from the first press to the second
    int distance = 5;             // on each axis, in pixels
  };

  // True when this press makes a double click. `time` is the event's time in milliseconds (it
  // may wrap around).
  bool press(unsigned button, std::uint32_t time, raster::Point at, Limits limits);

 private:
  struct Press {
    unsigned button;
    std::uint32_t time;
    raster::Point at;
  };
  std::optional<Press> last_;
};

}  // namespace vesk::desktop::gtk
