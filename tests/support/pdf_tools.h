#pragma once

// Reading printed pages back with poppler's command-line tools.

#include <optional>
#include <string>

#include "platform/raster/bitmap.h"
#include "platform/raster/geometry.h"

namespace vesk::test {

// Whether pdftoppm and pdftotext can be run.
bool pdf_tools_available();

// The first page of the PDF rendered at `dpi` device pixels per inch; with a non-empty `area`
// only that rectangle of it (device pixels from the page's top-left corner).
std::optional<raster::Bitmap> render_pdf(const std::string& path, double dpi,
                                         raster::Rect area = {});

// The text of the first page.
std::string pdf_text(const std::string& path);

// The smallest rectangle holding every pixel of `region` that is not white; empty when none.
raster::Rect ink_bounds(const raster::Bitmap& page, raster::Rect region);

}  // namespace vesk::test
