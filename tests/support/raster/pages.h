#pragma once

// Pages and pens that the raster tests start from.

#include <vector>

#include "platform/raster/page.h"
#include "platform/raster/pen.h"

namespace vesk::test {

// A w x h page of black pixels with the stock white pen.
raster::Page black_page(int w, int h);

// A pen `width` wide in white whose dash array holds `entries` (at most 16).
raster::Pen dashed_pen(const std::vector<int>& entries, int width = 1);

}  // namespace vesk::test
