#pragma once

#include <cairo.h>

#include "platform/printing/printing.h"

namespace vesk::printing {

// Draws the page on `cr`, whose origin is the top-left corner of the printable area and whose
// unit is the point (1/72 inch), at dpi_x x dpi_y printer pixels per inch.
void draw_page(cairo_t* cr, const PageContent& page, int dpi_x, int dpi_y);

// Draws the page as the one page of a new PDF surface, the printable area's corner at
// (margin_left, margin_top) points, then finishes and destroys the surface. Not ok, with cairo's
// text, when the surface failed (a file that cannot be written, for one).
JobResult render_pdf_page(cairo_surface_t* surface, const PageContent& page, double margin_left,
                          double margin_top, int dpi_x, int dpi_y);

}  // namespace vesk::printing
