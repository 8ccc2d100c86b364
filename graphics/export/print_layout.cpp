/*
 * Converts inches to printer pixels: the width asked for fixes the horizontal scale, the vertical
 * scale follows from the two resolutions, and the title and picture corners are truncated
 * separately. One value that does not fit an int gives up the whole layout.
 */
#include "graphics/export/print_layout.h"

#include <cmath>
#include <limits>

namespace vesk {

namespace {

// Truncates toward zero; nullopt for NaN, infinities and values beyond the int range, where a
// plain conversion would be undefined.
std::optional<int> truncate(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double t = std::trunc(value);
  if (t < std::numeric_limits<int>::min() || t > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(t);
}

}  // namespace

std::optional<PrintLayout> layout_print(int dpi_x, int dpi_y, double width_inches,
                                        double left_inches, double top_inches, int area_width,
                                        int area_height, bool has_title) {
  if (dpi_x <= 0 || dpi_y <= 0 || area_width <= 0 || area_height <= 0) return std::nullopt;
  if (!std::isfinite(width_inches) || width_inches <= 0) return std::nullopt;
  const double scale_x = dpi_x * width_inches / area_width;
  // Keeps the proportions when the resolutions differ: an 800 by 600 area 4 inches wide at 600 by
  // 300 dpi gets scales 3 and 1.5, so 2400 by 900 pixels, which is 4 by 3 inches.
  const double scale_y = dpi_y * scale_x / dpi_x;

  PrintLayout layout;
  layout.has_title = has_title;
  const auto left = truncate(dpi_x * left_inches);
  const auto title_top = truncate(dpi_y * top_inches);
  // Has to come after title_top: at 300 dpi and 1 inch the title stays at 300 while the picture
  // moves to 375.
  if (has_title) top_inches += 0.25;
  const auto picture_top = truncate(dpi_y * top_inches);
  const auto width = truncate(area_width * scale_x);
  const auto height = truncate(area_height * scale_y);
  if (!left || !title_top || !picture_top || !width || !height) return std::nullopt;

  layout.title = {*left, *title_top};
  layout.picture = {*left, *picture_top};
  layout.picture_width = *width;
  layout.picture_height = *height;
  return layout;
}

}  // namespace vesk
