#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/printing/cups_job.h"
#include "platform/printing/page_drawing.h"
#include "platform/printing/printing.h"

namespace vesk::printing {

// What a job to a CUPS printer is sent with.
struct CupsJobSettings {
  std::string printer;  // a CUPS destination; empty: the default printer
  // Printer pixels per inch; 0: the printer's default resolution.
  int dpi_x = 0;
  int dpi_y = 0;
  // The sheet and its printable area; nullopt: the printer's default paper with its margins.
  std::optional<Paper> paper;
  std::string media;    // the paper's name for the printer; empty: the default paper's
  CupsOptions options;  // further options, such as a print dialog's
};

// A CUPS printer, found now. The page is drawn as PostScript on the paper of `settings` and sent
// with that paper as its media, unscaled. Null, with `error` set, when the printer cannot be
// found or the print server cannot be reached or does not answer.
std::shared_ptr<Destination> find_cups_printer(const CupsJobSettings& settings, std::string& error);

// The same, found only when first asked for its resolution or given a page, on that thread:
// for a thread that must not wait for the print server. When it cannot be found, the resolution
// is 0, error() says why, and print fails.
std::shared_ptr<Destination> cups_printer_found_later(CupsJobSettings settings);

}  // namespace vesk::printing
