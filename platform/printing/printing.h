#pragma once

// Printing one page on a chosen printer. The desktop backend chooses it (Backend::
// open_print_dialog): GTK's print dialog where there is a display, else the default printer.

#include <memory>
#include <optional>
#include <string>

#include "platform/raster/bitmap.h"
#include "platform/raster/geometry.h"

namespace vesk::printing {

inline constexpr const char* kJobName = "Windows Vesk";

// One page, in printer pixels from the top-left corner of the printable area.
struct PageContent {
  std::string title;  // UTF-8; empty: no title line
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

// How a dialog's answer is given without a user (by tests, through the headless backend).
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
// The choice that `answer` stands for: a CUPS printer or PDF file found, cancelled, or failed.
Choice choice_for(const PrintAnswer& answer);

// The choice made without a dialog (no display): the printing system's default printer with its
// default settings, or a failure saying why there is none.
Choice default_printer();

}  // namespace vesk::printing
