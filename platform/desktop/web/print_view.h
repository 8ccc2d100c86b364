#pragma once

// Printing from a web page: the picture and its title laid out in CSS inches on a view of the
// page that only printing shows, then the browser's print dialog, where the user picks a
// printer or a PDF file.

#include <memory>

#include "platform/printing/printing.h"

namespace vesk::desktop::web {

// The resolution the print arithmetic uses for the view; the browser prints the view at the
// printer's own.
inline constexpr int kPrintViewDpi = 300;
// The margins of the printed page around the area the arithmetic places things in.
inline constexpr double kPrintViewMarginInches = 0.25;

// A destination that shows each page on the print view and opens the browser's print dialog on
// it. The view stays the page's print media until the next print, so the browser's own Print
// command prints it again.
std::shared_ptr<printing::Destination> print_view();

// The choice the backend's print dialog gives in a page: the print view (the browser's own
// dialog comes once there is something to print).
printing::Choice print_view_choice();

}  // namespace vesk::desktop::web
