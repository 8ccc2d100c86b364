#pragma once

#include <cairo.h>

#include "platform/printing/printing.h"

namespace vesk::printing {

// Draws the page on `cr`, whose origin is the top-left corner of the printable area and whose
// unit is the point (1/72 inch), at dpi_x x dpi_y printer pixels per inch.
void draw_page(cairo_t* cr, const PageContent& page, int dpi_x, int dpi_y);

}  // namespace vesk::printing
