#pragma once

#include <memory>

#include "platform/printing/printing.h"

namespace vesk::printing {

// Writes the page into a PDF file of the answer's paper size, resolution and margins.
std::shared_ptr<Destination> make_pdf_file_destination(const PrintAnswer& answer);

}  // namespace vesk::printing
