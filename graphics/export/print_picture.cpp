#include <chrono>
#include <cmath>
#include <utility>

#include "graphics/export/capture.h"
#include "graphics/export/print.h"
#include "graphics/export/print_layout.h"
#include "graphics/window/errors.h"
#include "platform/desktop/messages.h"
#include "platform/desktop/modal_loop.h"
#include "platform/desktop/queue.h"
#include "platform/printing/printing.h"
#include "vesk/graphics.h"

namespace vesk {

namespace {

// Set while this thread waits for a print dialog, so that a second print command that its
// modal loop dispatches meanwhile does not open a second dialog inside the first.
thread_local bool choosing_printer = false;

bool ready(const std::shared_future<printing::Choice>& answer) {
  return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// The user's choice of printer. The window's own thread goes on handling its messages while the
// dialog is open, so that the window repaints and a close does not wait for the user; when that
// close tears the window down, the answer is ignored and nullopt tells the caller to leave the
// window alone.
std::optional<printing::Choice> choose_printer(desktop::Window* window) {
  const bool serve_window = desktop::owned_by_calling_thread(window);
  printing::PendingChoice pending = printing::choose_printer([window, serve_window] {
    if (serve_window) desktop::post_message(window, desktop::WM_NULL, 0, 0);
  });
  if (!serve_window) return pending.answer.get();
  choosing_printer = true;
  const bool alive = desktop::run_modal_loop([&] { return ready(pending.answer); });
  choosing_printer = false;
  if (!alive) {
    pending.dismiss();
    return std::nullopt;
  }
  return pending.answer.get();
}

}  // namespace

PrintOutcome print_window_picture(const char* title_text, double width_inches, double left_inches,
                                  double top_inches, int x1, int y1, int x2, int y2,
                                  bool use_drawing_page, desktop::Window* window) {
  // Checked before any dialog: no printer could print such a picture.
  if (!(std::isfinite(width_inches) && width_inches > 0)) {
    return {false, false, "The picture's width must be a positive number of inches."};
  }
  if (choosing_printer) return {false, true, {}};
  const std::optional<printing::Choice> choice = choose_printer(window);
  if (!choice || choice->outcome == printing::Choice::Outcome::cancelled) {
    return {false, true, {}};
  }
  if (choice->outcome == printing::Choice::Outcome::failed) return {false, false, choice->error};
  printing::Destination& printer = *choice->destination;
  const int dpi_x = printer.dpi_x();
  const int dpi_y = printer.dpi_y();

  printing::PageContent page;
  {
    // The page mutex is held over the copy only: a slow printer never blocks the drawing.
    Capture capture = capture_area(window, use_drawing_page, x1, y1, x2, y2);
    page.title = title_text != nullptr ? title_text : capture.record->title;
    page.picture = std::move(capture.bitmap);
  }
  const auto layout =
      layout_print(dpi_x, dpi_y, width_inches, left_inches, top_inches, page.picture.width(),
                   page.picture.height(), !page.title.empty());
  if (!layout) {
    if (dpi_x <= 0 || dpi_y <= 0) {
      std::string why = printer.error();
      if (why.empty()) why = "The printer reports no resolution.";
      return {false, false, std::move(why)};
    }
    return {false, false, "The picture's size or place on the page is out of range."};
  }
  page.title_at = layout->title;
  page.picture_at = layout->picture;
  page.picture_width = layout->picture_width;
  page.picture_height = layout->picture_height;
  printing::JobResult sent = printer.print(std::move(page));
  if (!sent.ok) return {false, false, std::move(sent.error)};
  return {true, false, {}};
}

}  // namespace vesk

extern "C" bool print_picture(const char* title_text, double width_inches, double left_inches,
                              double top_inches, int x1, int y1, int x2, int y2,
                              bool use_drawing_page, WindowHandle window) {
  const vesk::PrintOutcome outcome = vesk::print_window_picture(
      title_text, width_inches, left_inches, top_inches, x1, y1, x2, y2, use_drawing_page,
      reinterpret_cast<vesk::desktop::Window*>(window));
  if (outcome.printed) return true;
  if (outcome.cancelled)
    vesk::set_error_text("print_picture: the print dialog was cancelled");
  else
    vesk::set_error_text("print_picture: " + outcome.error);
  return false;
}
