#pragma once

#include <memory>
#include <string>

#include "platform/printing/printing.h"

namespace vesk::printing {

// A CUPS printer with its default settings, its default paper and that paper's margins. Null
// with `error` set when the printer cannot be found; an empty `name` means the default printer.
std::shared_ptr<Destination> find_cups_printer(const std::string& name, std::string& error);

// The default resolution CUPS reports for a printer, in pixels per inch across and down; 0, 0
// when it reports none.
std::pair<int, int> cups_default_resolution(const std::string& name);

}  // namespace vesk::printing
