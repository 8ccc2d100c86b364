#include "platform/printing/page_drawing.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>


namespace vesk::printing {

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kTitlePoints = 12.0;

// The picture as a cairo surface: pages hold 0x00RRGGBB words, which is cairo's RGB24.
cairo_surface_t* picture_surface(const raster::Bitmap& bitmap) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, bitmap.width(), bitmap.height());
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return surface;
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < bitmap.height(); ++y) {
    std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride, bitmap.scanline(y),
                static_cast<std::size_t>(bitmap.width()) * sizeof(std::uint32_t));
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

void draw_title(cairo_t* cr, const PageContent& page, int dpi_x, int dpi_y) {
  const std::string& text = page.title;
  cairo_save(cr);
  // In points, so that the text keeps its shape when the printer's resolutions differ.
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kTitlePoints);
  cairo_font_extents_t extents;
  cairo_font_extents(cr, &extents);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, page.title_at.x * kPointsPerInch / dpi_x,
                page.title_at.y * kPointsPerInch / dpi_y + extents.ascent);
  cairo_show_text(cr, text.c_str());
  cairo_restore(cr);
}

void draw_picture(cairo_t* cr, const PageContent& page, int dpi_x, int dpi_y) {
  const raster::Bitmap& bitmap = page.picture;
  if (bitmap.empty() || page.picture_width <= 0 || page.picture_height <= 0) return;
  cairo_surface_t* surface = picture_surface(bitmap);
  cairo_save(cr);
  cairo_scale(cr, kPointsPerInch / dpi_x, kPointsPerInch / dpi_y);  // printer pixels
  cairo_translate(cr, page.picture_at.x, page.picture_at.y);
  cairo_scale(cr, static_cast<double>(page.picture_width) / bitmap.width(),
              static_cast<double>(page.picture_height) / bitmap.height());
  cairo_set_source_surface(cr, surface, 0, 0);
  // Nearest-neighbour: each window pixel stays a crisp block, and PDF and PostScript output say
  // /Interpolate false, so viewers and printers do not smooth it either.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, bitmap.width(), bitmap.height());
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_surface_destroy(surface);
}

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void draw_page(cairo_t* cr, const PageContent& page, int dpi_x, int dpi_y) {
  if (dpi_x <= 0 || dpi_y <= 0) return;
  if (!page.title.empty()) draw_title(cr, page, dpi_x, dpi_y);
  draw_picture(cr, page, dpi_x, dpi_y);
}

JobResult render_page(cairo_surface_t* surface, const PageContent& page, const Paper& paper,
                      int dpi_x, int dpi_y) {
  // A surface that failed at once (a file that cannot be created) is not drawn on: cairo keeps
  // what is drawn on such a surface and never frees it.
  if (const cairo_status_t status = cairo_surface_status(surface); status != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return {false, cairo_status_to_string(status)};
  }
  cairo_t* cr = cairo_create(surface);
  if (paper.landscape) {
    cairo_translate(cr, 0, paper.height);
    cairo_rotate(cr, -std::numbers::pi / 2);
  }
  cairo_translate(cr, paper.margin_left, paper.margin_top);
  draw_page(cr, page, dpi_x, dpi_y);
  cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) return {false, cairo_status_to_string(status)};
  return {true, {}};
}

JobResult render_pdf_file(const std::string& path, const PageContent& page, const Paper& paper,
                          int dpi_x, int dpi_y) {
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), paper.width, paper.height);
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, kJobName);
  }
  return render_page(surface, page, paper, dpi_x, dpi_y);
}

JobResult render_postscript(std::string& out, const PageContent& page, const Paper& paper,
                            int dpi_x, int dpi_y) {
  out.clear();
  // cairo's PostScript pages are whole points, rounded up, and it measures from the top at that
  // height: a sheet a hair over a whole point (A4 from hundredths of millimetres is 842.003
  // points) would move everything up by one. Printers' sizes are whole points to within that.
  Paper sheet = paper;
  sheet.width = std::max(1.0, std::round(paper.width));
  sheet.height = std::max(1.0, std::round(paper.height));
  cairo_surface_t* surface =
      cairo_ps_surface_create_for_stream(append_bytes, &out, sheet.width, sheet.height);
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    cairo_ps_surface_dsc_comment(surface, (std::string("%%Title: ") + kJobName).c_str());
  }
  return render_page(surface, page, sheet, dpi_x, dpi_y);
}

}  // namespace vesk::printing
