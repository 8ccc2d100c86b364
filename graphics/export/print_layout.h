#pragma once

#include <optional>

#include "platform/raster/geometry.h"

namespace vesk {

// Where the title line and the picture go on the printed page, in printer pixels from the
// top-left corner of the printable area.
struct PrintLayout {
  bool has_title = false;
  raster::Point title;  // top-left corner of the title line
  raster::Point picture;
  int picture_width = 0;
  int picture_height = 0;
};

// The picture `width_inches` wide with the area's proportions, at (left_inches, top_inches),
// 0.25 inch lower when a title line goes there. Computed in doubles, every conversion to a
// coordinate truncating toward zero. Nullopt when a resolution or the width is not positive, the
// area is empty, or a number does not give a finite coordinate within the int range.
std::optional<PrintLayout> layout_print(int dpi_x, int dpi_y, double width_inches,
                                        double left_inches, double top_inches, int area_width,
                                        int area_height, bool has_title);

}  // namespace vesk
