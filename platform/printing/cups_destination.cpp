#include "platform/printing/cups_destination.h"

#include <cairo-pdf.h>

#include <cstdio>
#include <string>

#include "platform/printing/cups_library.h"
#include "platform/printing/page_drawing.h"

namespace vesk::printing {

namespace {

constexpr double kPointsPerHundredthMm = 72.0 / 2540.0;

// The library, once find_cups_printer or cups_default_resolution has opened it: every printer
// and its information here come from it.
const CupsLibrary& cups() {
  std::string unused;
  return *cups_library(unused);
}

struct DestRelease {
  void operator()(cups_dest_t* dest) const { cups().cupsFreeDests(1, dest); }
};
using Dest = std::unique_ptr<cups_dest_t, DestRelease>;

struct InfoRelease {
  void operator()(cups_dinfo_t* info) const { cups().cupsFreeDestInfo(info); }
};
using Info = std::unique_ptr<cups_dinfo_t, InfoRelease>;

std::pair<int, int> resolution_of(cups_dest_t* dest, cups_dinfo_t* info) {
  if (info != nullptr) {
    ipp_attribute_t* attr =
        cups().cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution");
    if (attr != nullptr && cups().ippGetValueTag(attr) == IPP_TAG_RESOLUTION) {
      int y = 0;
      ipp_res_t units = IPP_RES_PER_INCH;
      const int x = cups().ippGetResolution(attr, 0, &y, &units);
      if (units == IPP_RES_PER_CM) return {static_cast<int>(x * 2.54), static_cast<int>(y * 2.54)};
      return {x, y};
    }
  }
  // A driver's own option, "300dpi" or "300x600dpi".
  const char* value = cups().cupsGetOption("Resolution", dest->num_options, dest->options);
  int x = 0;
  int y = 0;
  if (value != nullptr) {
    const int n = std::sscanf(value, "%dx%d", &x, &y);
    if (n == 1) y = x;
    if (n < 1) x = y = 0;
  }
  return {x, y};
}

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

class CupsDestination final : public Destination {
 public:
  CupsDestination(Dest dest, Info info) : dest_(std::move(dest)), info_(std::move(info)) {
    std::tie(dpi_x_, dpi_y_) = resolution_of(dest_.get(), info_.get());
    cups_size_t size{};
    if (info_ &&
        cups().cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest_.get(), info_.get(), 0, &size)) {
      paper_width_ = size.width * kPointsPerHundredthMm;
      paper_height_ = size.length * kPointsPerHundredthMm;
      margin_left_ = size.left * kPointsPerHundredthMm;
      margin_top_ = size.top * kPointsPerHundredthMm;
    }
  }
  int dpi_x() const override { return dpi_x_; }
  int dpi_y() const override { return dpi_y_; }

  JobResult print(PageContent page) override {
    std::string pdf;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(append_bytes, &pdf, paper_width_, paper_height_);
    const JobResult drawn =
        render_pdf_page(surface, page, margin_left_, margin_top_, dpi_x_, dpi_y_);
    if (!drawn.ok) return drawn;
    return send(pdf);
  }

 private:
  JobResult send(const std::string& pdf) {
    cups_dest_t* dest = dest_.get();
    int job_id = 0;
    if (cups().cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest, info_.get(), &job_id, kJobName, 0,
                                 nullptr) != IPP_STATUS_OK) {
      return {false, cups().cupsLastErrorString()};
    }
    if (cups().cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest, info_.get(), job_id, kJobName,
                                     CUPS_FORMAT_PDF, 0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
      const std::string error = cups().cupsLastErrorString();
      cups().cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest, job_id);
      return {false, error};
    }
    if (cups().cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.data(), pdf.size()) !=
        HTTP_STATUS_CONTINUE) {
      const std::string error = cups().cupsLastErrorString();
      cups().cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest, info_.get());
      cups().cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest, job_id);
      return {false, error};
    }
    if (cups().cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest, info_.get()) != IPP_STATUS_OK) {
      return {false, cups().cupsLastErrorString()};
    }
    return {true, {}};
  }

  Dest dest_;
  Info info_;
  int dpi_x_ = 0;
  int dpi_y_ = 0;
  // US letter with quarter-inch margins when the printer names no default paper.
  double paper_width_ = 612;
  double paper_height_ = 792;
  double margin_left_ = 18;
  double margin_top_ = 18;
};

Dest named_dest(const std::string& name) {
  return Dest(
      cups().cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.empty() ? nullptr : name.c_str(), nullptr));
}

}  // namespace

std::shared_ptr<Destination> find_cups_printer(const std::string& name, std::string& error) {
  if (cups_library(error) == nullptr) return nullptr;
  Dest dest = named_dest(name);
  if (!dest) {
    const ipp_status_t status = cups().cupsLastError();
    error =
        status == IPP_STATUS_OK || status == IPP_STATUS_ERROR_NOT_FOUND
            ? (name.empty() ? "No default printer is installed." : "No printer named " + name + ".")
            : cups().cupsLastErrorString();
    return nullptr;
  }
  Info info(cups().cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
  return std::make_shared<CupsDestination>(std::move(dest), std::move(info));
}

std::pair<int, int> cups_default_resolution(const std::string& name) {
  std::string error;
  if (cups_library(error) == nullptr) return {0, 0};
  Dest dest = named_dest(name);
  if (!dest) return {0, 0};
  Info info(cups().cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
  return resolution_of(dest.get(), info.get());
}

}  // namespace vesk::printing
