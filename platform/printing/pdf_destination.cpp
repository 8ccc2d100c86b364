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
    return render_pdf_page(surface, page, answer_.margin_left, answer_.margin_top, dpi_x(),
                           dpi_y());
  }

 private:
  PrintAnswer answer_;
};

}  // namespace

std::shared_ptr<Destination> make_pdf_file_destination(const PrintAnswer& answer) {
  return std::make_shared<PdfFileDestination>(answer);
}

}  // namespace vesk::printing
