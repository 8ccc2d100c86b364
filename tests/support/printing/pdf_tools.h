#pragma once

// Reading printed pages back with poppler's command-line tools.

#include <optional>
#include <string>
#include <vector>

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

// The size of each image the first page draws, in the image's own pixels (pdfimages -list).
struct PdfImage {
  int width = 0;
  int height = 0;
};
std::vector<PdfImage> pdf_images(const std::string& path);

// The first page's size in points; nullopt when the file cannot be read.
struct PdfPageSize {
  double width = 0;
  double height = 0;
};
std::optional<PdfPageSize> pdf_page_size(const std::string& path);

// Where the first page's first word `word` starts, in points from the page's left edge (the
// text's origin, not its ink); nullopt when the page has no such word.
std::optional<double> pdf_word_left(const std::string& path, const std::string& word);

// The smallest rectangle holding every pixel of `region` that is not white; empty when none.
raster::Rect ink_bounds(const raster::Bitmap& page, raster::Rect region);

}  // namespace vesk::test
