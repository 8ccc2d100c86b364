#include "platform/printing/pdf_destination.h"

#include <cairo-pdf.h>

#include "platform/printing/page_drawing.h"

namespace vesk::printing {

namespace {

class PdfFileDestination final : public Destination {
 public:
  explicit PdfFileDestination(PrintAnswer answer) : answer_(std::move(answer)) {}
  int dpi_x() const override { return answer_.dpi_x; }
  int dpi_y() const override { return answer_.dpi_y; }

  JobResult print(PageContent page) override {
    cairo_surface_t* surface =
        cairo_pdf_surface_create(answer_.name.c_str(), answer_.paper_width, answer_.paper_height);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, kJobName);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, answer_.margin_left, answer_.margin_top);
    draw_page(cr, page, dpi_x(), dpi_y());
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) return {false, cairo_status_to_string(status)};
    return {true, {}};
  }

 private:
  PrintAnswer answer_;
};

}  // namespace

std::shared_ptr<Destination> make_pdf_file_destination(const PrintAnswer& answer) {
  return std::make_shared<PdfFileDestination>(answer);
}

}  // namespace vesk::printing
