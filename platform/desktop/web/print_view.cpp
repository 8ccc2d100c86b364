#include "platform/desktop/web/print_view.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" {
// print_view.js, on the main thread without waiting: shows the page on the print view and
// opens the browser's print dialog. `rgba` (malloc'ed, freed there) holds the picture's pixels;
// `title` (malloc'ed, freed there) is UTF-8. Places and sizes are in print-view pixels.
void vesk_print_view(const char* title, int title_x, int title_y, const std::uint8_t* rgba,
                     int width, int height, int picture_x, int picture_y, int picture_width,
                     int picture_height, int dpi, double margin);
}

namespace vesk::desktop::web {
namespace {

class PrintView final : public printing::Destination {
 public:
  int dpi_x() const override { return kPrintViewDpi; }
  int dpi_y() const override { return kPrintViewDpi; }

  printing::JobResult print(printing::PageContent page) override {
    const raster::Bitmap& picture = page.picture;
    const std::size_t count = static_cast<std::size_t>(picture.width()) * picture.height();
    auto* rgba = static_cast<std::uint8_t*>(std::malloc(count * 4 + 1));
    auto* title = static_cast<char*>(std::malloc(page.title.size() + 1));
    if (rgba == nullptr || title == nullptr) {
      std::free(rgba);
      std::free(title);
      return {.ok = false, .error = "There is not enough memory to print the picture."};
    }
    const raster::Pixel* pixels = picture.data();
    for (std::size_t i = 0; i < count; ++i) {
      rgba[i * 4] = static_cast<std::uint8_t>(pixels[i] >> 16);
      rgba[i * 4 + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
      rgba[i * 4 + 2] = static_cast<std::uint8_t>(pixels[i]);
      rgba[i * 4 + 3] = 255;
    }
    std::memcpy(title, page.title.c_str(), page.title.size() + 1);
    vesk_print_view(title, page.title_at.x, page.title_at.y, rgba, picture.width(),
                    picture.height(), page.picture_at.x, page.picture_at.y, page.picture_width,
                    page.picture_height, kPrintViewDpi, kPrintViewMarginInches);
    return {.ok = true, .error = {}};
  }
};

}  // namespace

std::shared_ptr<printing::Destination> print_view() {
  return std::make_shared<PrintView>();
}

printing::Choice print_view_choice() {
  printing::Choice choice;
  choice.outcome = printing::Choice::Outcome::chosen;
  choice.destination = print_view();
  return choice;
}

}  // namespace vesk::desktop::web
