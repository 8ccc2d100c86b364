#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "graphics/draw/text_encoding.h"
#include "graphics/export/capture.h"
#include "graphics/export/print.h"
#include "graphics/export/print_layout.h"
#include "graphics/window/errors.h"
#include "platform/desktop/backend.h"
#include "platform/desktop/modal_loop.h"
#include "platform/printing/printing.h"
#include "vesk/graphics.h"

namespace vesk {

namespace {

// The user's choice of printer, waited for the one way a thread waits for a dialog: the window's
// thread goes on handling its messages, so the window repaints and a close does not wait for the
// user. Nullopt when the window was torn down meanwhile (the caller must leave it alone) or this
// thread waits for another dialog already.
std::optional<printing::Choice> choose_printer() {
  return desktop::wait_for_answer<printing::Choice>(
      [](std::function<void(printing::Choice)> answered) {
        return desktop::backend().open_print_dialog(std::move(answered));
      });
}

}  // namespace

PrintOutcome print_window_picture(const char* title_text, double width_inches, double left_inches,
                                  double top_inches, int x1, int y1, int x2, int y2,
                                  bool use_drawing_page, desktop::Window* window) {
  // Checked before any dialog: no printer could print such a picture.
  if (!(std::isfinite(width_inches) && width_inches > 0)) {
    return {.refused = true, .error = "The picture's width must be a positive number of inches."};
  }
  const std::optional<printing::Choice> choice = choose_printer();
  if (!choice || choice->outcome == printing::Choice::Outcome::cancelled) {
    return {.cancelled = true, .error = {}};
  }
  if (choice->outcome == printing::Choice::Outcome::failed) return {.error = choice->error};
  printing::Destination& printer = *choice->destination;
  const int dpi_x = printer.dpi_x();
  const int dpi_y = printer.dpi_y();

  const raster::TextEncoding encoding = text_encoding();
  printing::PageContent page;
  {
    // The page mutex is held over the copy only: a slow printer never blocks the drawing.
    std::optional<Capture> capture = capture_area(window, use_drawing_page, x1, y1, x2, y2);
    if (!capture) return {.error = kClosedWindowText};
    page.title =
        title_text != nullptr ? raster::to_utf8(title_text, encoding) : capture->record->title;
    page.picture = std::move(capture->bitmap);
  }
  const auto layout =
      layout_print(dpi_x, dpi_y, width_inches, left_inches, top_inches, page.picture.width(),
                   page.picture.height(), !page.title.empty());
  if (!layout) {
    if (dpi_x <= 0 || dpi_y <= 0) {
      std::string why = printer.error();
      if (why.empty()) why = "The printer reports no resolution.";
      return {.error = std::move(why)};
    }
    return {.error = "The picture's size or place on the page is out of range."};
  }
  page.title_at = layout->title;
  page.picture_at = layout->picture;
  page.picture_width = layout->picture_width;
  page.picture_height = layout->picture_height;
  printing::JobResult sent = printer.print(std::move(page));
  if (!sent.ok) return {.error = std::move(sent.error)};
  return {.printed = true, .error = {}};
}

}  // namespace vesk

extern "C" bool print_picture(const char* title_text, double width_inches, double left_inches,
                              double top_inches, int x1, int y1, int x2, int y2,
                              bool use_drawing_page, WindowHandle window) {
  const vesk::PrintOutcome outcome = vesk::print_window_picture(
      title_text, width_inches, left_inches, top_inches, x1, y1, x2, y2, use_drawing_page,
      reinterpret_cast<vesk::desktop::Window*>(window));
  if (outcome.printed) return true;
  if (outcome.refused)
    vesk::refuse_argument("print_picture: %s", outcome.error.c_str());
  else if (outcome.cancelled)
    vesk::set_error_text("print_picture: the print dialog was cancelled");
  else
    vesk::set_error_text("print_picture: " + outcome.error);
  return false;
}
