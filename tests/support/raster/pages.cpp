/*
 * Builds starting states for raster tests: a page filled with pixel value 0, and a pen whose dash
 * array is copied from a list.
 */
#include "support/raster/pages.h"

#include <algorithm>
#include <cassert>

namespace vesk::test {

raster::Page black_page(int w, int h) {
  raster::Page page(w, h);
  page.bitmap().fill(0);
  page.select_pen(raster::white_pen());
  return page;
}

raster::Pen dashed_pen(const std::vector<int>& entries, int width) {
  assert(entries.size() <= raster::DashArray{}.entries.size());
  raster::Pen pen;
  pen.width = width;
  pen.dashes.count = static_cast<int>(entries.size());
  // Slots past count are left at zero.
  pen.dashes.entries = {};
  std::copy(entries.begin(), entries.end(), pen.dashes.entries.begin());
  return pen;
}

}  // namespace vesk::test
