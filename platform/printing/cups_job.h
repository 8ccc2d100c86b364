#pragma once

#include <cups/cups.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/printing/cups_connection.h"
#include "platform/printing/printing.h"

namespace vesk::printing {

// Job options as CUPS takes them: IPP attribute or driver option names with their values.
using CupsOptions = std::vector<std::pair<std::string, std::string>>;

// Sends `document` (of MIME type `format`) as a one-document job named kJobName to the printer,
// with `options`, over `connection`. Ok once the server has taken the whole document; a job
// that fails half way is cancelled.
JobResult send_cups_job(CupsConnection& connection, cups_dest_t* dest, cups_dinfo_t* info,
                        const std::string& document, const char* format,
                        const CupsOptions& options);

}  // namespace vesk::printing
