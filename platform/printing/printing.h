#pragma once

// Choosing a printer and printing one page on it. GTK's print dialog where the GTK backend runs;
// the CUPS default printer without a display; answers queued by tests before either.

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "platform/raster/bitmap.h"
#include "platform/raster/geometry.h"

namespace vesk::printing {

inline constexpr const char* kJobName = "Windows Vesk";

// One page, in printer pixels from the top-left corner of the printable area.
struct PageContent {
  std::string title;  // Windows-1252; empty: no title line
  raster::Point title_at;
  raster::Point picture_at;
  int picture_width = 0;  // the picture is stretched to this size, nearest-neighbour
  int picture_height = 0;
  raster::Bitmap picture;
};

struct JobResult {
  bool ok = false;
  std::string error;  // the printing system's own text when not ok
};

// A printer chosen for one job.
class Destination {
 public:
  virtual ~Destination() = default;
  // Printer pixels per inch of the chosen settings; 0 when the printer does not say.
  virtual int dpi_x() const = 0;
  virtual int dpi_y() const = 0;
  // Why the printer cannot take a job when it reports no resolution; empty when it has not
  // said.
  virtual std::string error() const { return {}; }
  // Sends one page as a job named kJobName; true once the printing system has taken it.
  virtual JobResult print(PageContent page) = 0;
};

struct Choice {
  enum class Outcome { chosen, cancelled, failed };
  Outcome outcome = Outcome::cancelled;
  std::shared_ptr<Destination> destination;  // when chosen
  std::string error;                         // when failed
};

// A choice that may still be open in a dialog. `answer` becomes ready when the user has
// answered; `wake` (given to choose_printer) runs just after that, on some other thread.
// `dismiss` closes a dialog that is still open as if cancelled; the answer is then ignored.
struct PendingChoice {
  std::shared_future<Choice> answer;
  std::function<void()> dismiss;
};

PendingChoice choose_printer(std::function<void()> wake);

// Test control: the next choose_printer answers this instead of asking.
struct PrintAnswer {
  enum class Kind { cancel, printer, pdf_file };
  Kind kind = Kind::cancel;
  std::string name;  // printer: a CUPS destination; pdf_file: the file to write
  // pdf_file only: the resolution and the page, in points (1/72 inch).
  int dpi_x = 600;
  int dpi_y = 600;
  double paper_width = 612;  // US letter
  double paper_height = 792;
  double margin_left = 18;
  double margin_top = 18;
};
void queue_print_answer(PrintAnswer answer);
// Test control: the next choose_printer without a queued answer stays open, as a dialog would,
// until answer_held_dialog answers it or it is dismissed.
void hold_next_print_dialog();
// Whether a held dialog is open now.
bool held_dialog_open();
// Answers the held dialog; false when none is open.
bool answer_held_dialog(PrintAnswer answer);

}  // namespace vesk::printing
