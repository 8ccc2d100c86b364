/*
 * Turns a print answer into a destination that draws its page straight into a PDF file, with no
 * print server involved.
 */
#include "platform/printing/pdf_destination.h"

#include "platform/printing/page_drawing.h"

namespace vesk::printing {

namespace {

class PdfFileDestination final : public Destination {
 public:
  explicit PdfFileDestination(PrintAnswer answer) : answer_(std::move(answer)) {}
  int dpi_x() const override { return answer_.dpi_x; }
  int dpi_y() const override { return answer_.dpi_y; }

  JobResult print(PageContent page) override {
    // The landscape flag keeps its default of false, so width and height are used as given and the
    // page is not turned.
    Paper paper;
    paper.width = answer_.paper_width;
    paper.height = answer_.paper_height;
    paper.margin_left = answer_.margin_left;
    paper.margin_top = answer_.margin_top;
    return render_pdf_file(answer_.name, page, paper, dpi_x(), dpi_y());
  }

 private:
  PrintAnswer answer_;
};

}  // namespace

std::shared_ptr<Destination> make_pdf_file_destination(const PrintAnswer& answer) {
  return std::make_shared<PdfFileDestination>(answer);
}

}  // namespace vesk::printing
