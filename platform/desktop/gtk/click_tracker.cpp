/*
 * Recognises double clicks by comparing each press with the one remembered in last_, which a
 * double click clears so that a third quick press counts as single.
 */
#include "platform/desktop/gtk/click_tracker.h"

#include <cstdlib>

namespace vesk::desktop::gtk {

bool ClickTracker::press(unsigned button, std::uint32_t time, raster::Point at, Limits limits) {
  // Unsigned subtraction keeps the interval right when the time wraps: from 0xFFFFFFF0 to 0x10 is
  // 32 ms.
  const bool double_click = last_ && last_->button == button &&
                            static_cast<std::uint32_t>(time - last_->time) <= limits.time_ms &&
                            std::abs(static_cast<long>(at.x) - last_->at.x) <= limits.distance &&
                            std::abs(static_cast<long>(at.y) - last_->at.y) <= limits.distance;
  if (double_click) {
    last_.reset();
  } else {
    last_ = Press{button, time, at};
  }
  return double_click;
}

}  // namespace vesk::desktop::gtk
