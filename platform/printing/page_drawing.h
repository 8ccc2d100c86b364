#pragma once

#include <cairo.h>

#include <string>

#include "platform/printing/printing.h"

namespace vesk::printing {

// The sheet a page is drawn on, in points (1/72 inch).
struct Paper {
  // The sheet as the printer takes it in (portrait for the usual sizes).
  double width = 612;  // US letter
  double height = 792;
  // Landscape: the page is drawn turned a quarter to the left on the sheet, so that its top edge
  // runs along the sheet's left edge.
  bool landscape = false;
  // The printable area's top-left corner on the page as it is read (after the turn).
  double margin_left = 18;
  double margin_top = 18;
};

// Draws the page on `cr`, whose origin is the top-left corner of the printable area and whose
// unit is the point (1/72 inch), at dpi_x x dpi_y printer pixels per inch.
void draw_page(cairo_t* cr, const PageContent& page, int dpi_x, int dpi_y);

// Draws the page on the one page of a new vector surface whose sheet is `paper`, then finishes
// and destroys the surface. Not ok, with cairo's text, when the surface failed (a file that
// cannot be written, for one).
JobResult render_page(cairo_surface_t* surface, const PageContent& page, const Paper& paper,
                      int dpi_x, int dpi_y);

// The page as a PDF file.
JobResult render_pdf_file(const std::string& path, const PageContent& page, const Paper& paper,
                          int dpi_x, int dpi_y);

// The page as a PostScript document in `out`: the form printers' filters take without turning
// the page into one bitmap. Text stays text; the picture is one image of the capture's size,
// scaled nearest-neighbour by the printer.
JobResult render_postscript(std::string& out, const PageContent& page, const Paper& paper,
                            int dpi_x, int dpi_y);

}  // namespace vesk::printing
