/*
 * Finds a printer through libcups and prints on it by drawing the page as PostScript and sending
 * that as a job. The work starts in find(), which loads the library, connects, looks the printer
 * up and fills the gaps in the settings with its defaults. CupsDestination runs it once, on first
 * need, and keeps the outcome, good or bad, for all later calls. A null `dest` in that outcome
 * means failure, with the reason beside it.
 */
#include "platform/printing/cups_destination.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <tuple>

#include "platform/printing/cups_connection.h"
#include "platform/printing/cups_library.h"

namespace vesk::printing {

namespace {

// libcups gives sizes in hundredths of a millimetre, 2540 to the inch, and Paper is in points, 72
// to the inch: an A4 width of 21000 becomes 595.28.
constexpr double kPointsPerHundredthMm = 72.0 / 2540.0;

// The library, once a printer was asked for: every printer and its information here come from it.
const CupsLibrary& cups() {
  // The result is dereferenced unchecked, so find() must have seen the library load before
  // anything here calls this.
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

// Dots per inch across and down, or {0, 0} when neither source names a resolution. The printer's
// IPP default comes first, the driver option second.
std::pair<int, int> resolution_of(http_t* http, cups_dest_t* dest, cups_dinfo_t* info) {
  ipp_attribute_t* attr = cups().cupsFindDestDefault(http, dest, info, "printer-resolution");
  if (attr != nullptr && cups().ippGetValueTag(attr) == IPP_TAG_RESOLUTION) {
    int y = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int x = cups().ippGetResolution(attr, 0, &y, &units);
    // Dots per centimetre are converted and the fraction dropped: 118 gives 299.72, so 299.
    if (units == IPP_RES_PER_CM) return {static_cast<int>(x * 2.54), static_cast<int>(y * 2.54)};
    return {x, y};
  }
  // A driver's own option, "300dpi" or "300x600dpi".
  const char* value = cups().cupsGetOption("Resolution", dest->num_options, dest->options);
  int x = 0;
  int y = 0;
  if (value != nullptr) {
    // In "300dpi" the scan stops at the "d" with one number, which then serves both ways;
    // "300x600dpi" gives both; text without a leading number gives zeros.
    const int n = std::sscanf(value, "%dx%d", &x, &y);
    if (n == 1) y = x;
    if (n < 1) x = y = 0;
  }
  return {x, y};
}

// A missing member gives -1, which default_media_col refuses as a side of the sheet and takes as 0
// for a margin.
int member(ipp_t* collection, const char* name) {
  ipp_attribute_t* attr = cups().ippFindAttribute(collection, name, IPP_TAG_INTEGER);
  return attr != nullptr ? cups().ippGetInteger(attr, 0) : -1;
}

// The printer's default paper from its media-col-default: the sheet and its printable area.
std::optional<Paper> default_media_col(http_t* http, cups_dest_t* dest, cups_dinfo_t* info) {
  ipp_attribute_t* col = cups().cupsFindDestDefault(http, dest, info, "media-col");
  if (col == nullptr || cups().ippGetValueTag(col) != IPP_TAG_BEGIN_COLLECTION) return std::nullopt;
  ipp_t* media = cups().ippGetCollection(col, 0);
  ipp_attribute_t* size_attr =
      cups().ippFindAttribute(media, "media-size", IPP_TAG_BEGIN_COLLECTION);
  if (size_attr == nullptr) return std::nullopt;
  ipp_t* size = cups().ippGetCollection(size_attr, 0);
  const int width = member(size, "x-dimension");
  const int length = member(size, "y-dimension");
  const int left = member(media, "media-left-margin");
  const int top = member(media, "media-top-margin");
  // Without both sides the sheet is unknown, and default_paper goes on to look the size up by
  // name.
  if (width <= 0 || length <= 0) return std::nullopt;
  Paper paper;
  paper.width = width * kPointsPerHundredthMm;
  paper.height = length * kPointsPerHundredthMm;
  paper.margin_left = left > 0 ? left * kPointsPerHundredthMm : 0;
  paper.margin_top = top > 0 ? top * kPointsPerHundredthMm : 0;
  return paper;
}

std::optional<Paper> named_media(http_t* http, cups_dest_t* dest, cups_dinfo_t* info,
                                 const char* name) {
  cups_size_t size{};
  if (!cups().cupsGetDestMediaByName(http, dest, info, name, CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
    return std::nullopt;
  }
  Paper paper;
  paper.width = size.width * kPointsPerHundredthMm;
  paper.height = size.length * kPointsPerHundredthMm;
  paper.margin_left = size.left * kPointsPerHundredthMm;
  paper.margin_top = size.top * kPointsPerHundredthMm;
  return paper;
}

// The name that asks a printer for paper of this size.
std::string media_name_for(const Paper& paper) {
  // Adding 0.5 rounds to the nearest hundredth of a millimetre, since the cast alone would turn
  // 20999.99 into 20999. A width of 595.28 points comes back as 21000.
  const pwg_media_t* pwg =
      cups().pwgMediaForSize(static_cast<int>(paper.width / kPointsPerHundredthMm + 0.5),
                             static_cast<int>(paper.height / kPointsPerHundredthMm + 0.5));
  return pwg != nullptr && pwg->pwg != nullptr ? pwg->pwg : "";
}

// The printer's default paper, as its users' own default ("media" among their options) or else
// the queue's, and the media name that asks for it. (libcups's cupsGetDestMediaDefault answers
// the first size the printer lists when the user set none: US letter borderless on an A4 queue.)
std::pair<Paper, std::string> default_paper(http_t* http, cups_dest_t* dest, cups_dinfo_t* info) {
  // A user default whose name the printer cannot resolve is passed over, and the queue's own
  // default is tried.
  if (const char* media = cups().cupsGetOption("media", dest->num_options, dest->options)) {
    if (auto paper = named_media(http, dest, info, media)) return {*paper, media};
  }
  std::string name;
  if (ipp_attribute_t* attr = cups().cupsFindDestDefault(http, dest, info, "media")) {
    if (const char* value = cups().ippGetString(attr, 0, nullptr)) name = value;
  }
  // The collection is preferred to the name because it carries the margins of the default sheet
  // itself; the name is looked up only when the collection gives no sheet.
  std::optional<Paper> paper = default_media_col(http, dest, info);
  if (!paper && !name.empty()) paper = named_media(http, dest, info, name.c_str());
  if (!paper) return {Paper{}, "na_letter_8.5x11in"};
  // The queue gave a sheet but no name for it, so the name is worked out from the size. It stays
  // empty when no standard size matches.
  if (name.empty()) name = media_name_for(*paper);
  return {*paper, name};
}

// The printer once reached: the connection every later wait goes through, and the settings with
// the printer's defaults filled in.
struct Found {
  std::string error;  // when the printer was not reached
  // Held by pointer because libcups keeps the connection's address for its timeout callback:
  // moving a Found must not move the connection. Declared before `dest` and `info`, it is also
  // destroyed after them.
  std::unique_ptr<CupsConnection> connection;
  Dest dest;
  Info info;
  CupsJobSettings settings;
};

// `dest` is filled only at the very end, so an early return leaves it null with `error` set.
Found find(CupsJobSettings settings) {
  Found found;
  if (cups_library(found.error) == nullptr) return found;
  found.connection = std::make_unique<CupsConnection>(cups());
  CupsConnection& connection = *found.connection;
  http_t* http = connection.http();
  if (http == nullptr) {
    found.error = connection.error();
    return found;
  }
  const std::string& name = settings.printer;
  // A null name asks libcups for the default printer.
  Dest dest(cups().cupsGetNamedDest(http, name.empty() ? nullptr : name.c_str(), nullptr));
  if (!dest) {
    // Read before any other libcups call can replace it. A timeout is still tested first, as the
    // status alone could pass for a printer that does not exist.
    const ipp_status_t status = cups().cupsLastError();
    if (connection.timed_out()) {
      found.error = connection.error();
    } else if (status == IPP_STATUS_OK || status == IPP_STATUS_ERROR_NOT_FOUND) {
      found.error =
          name.empty() ? "No default printer is installed." : "No printer named " + name + ".";
    } else {
      found.error = cups().cupsLastErrorString();
    }
    return found;
  }
  Info info(cups().cupsCopyDestInfo(http, dest.get()));
  if (!info) {
    found.error = connection.timed_out()
                      ? connection.error()
                      : "The printer " + std::string(dest->name) + " does not describe itself.";
    return found;
  }
  // Both values must be given to count: a request for 300 by 0 takes the printer's resolution in
  // both directions.
  if (settings.dpi_x <= 0 || settings.dpi_y <= 0) {
    std::tie(settings.dpi_x, settings.dpi_y) = resolution_of(http, dest.get(), info.get());
  }
  if (!settings.paper) {
    auto [paper, media] = default_paper(http, dest.get(), info.get());
    settings.paper = paper;
    // A media name from the caller is kept even when the paper comes from the printer.
    if (settings.media.empty()) settings.media = media;
  }
  // Reached with an empty name when the caller gave only a paper, or when the default sheet had no
  // name.
  if (settings.media.empty()) settings.media = media_name_for(*settings.paper);
  // The lookups above treat a missing answer as a default that is not set, so a timeout among them
  // would pass for letter paper or a resolution of 0. This one check catches it.
  if (connection.timed_out()) {
    found.error = connection.error();
    return found;
  }
  found.dest = std::move(dest);
  found.info = std::move(info);
  found.settings = std::move(settings);
  return found;
}

class CupsDestination final : public Destination {
 public:
  explicit CupsDestination(CupsJobSettings settings) : settings_(std::move(settings)) {}

  // The printer, reached on the first call; found().dest is null when it cannot be.
  const Found& found() const {
    // call_once makes simultaneous first callers wait for a single search. A failed search is kept
    // too, so this object does not try again.
    std::call_once(once_, [this] { found_ = find(settings_); });
    return found_;
  }

  // found() has to run before found_ is read; the condition sees to that order.
  int dpi_x() const override { return found().dest ? found_.settings.dpi_x : 0; }
  int dpi_y() const override { return found().dest ? found_.settings.dpi_y : 0; }
  std::string error() const override { return found().error; }

  JobResult print(PageContent page) override {
    const Found& printer = found();
    if (!printer.dest) return {false, printer.error};
    const CupsJobSettings& settings = printer.settings;
    std::string postscript;
    // The paper can be dereferenced because find() sets one before it fills `dest`.
    const JobResult drawn =
        render_postscript(postscript, page, *settings.paper, settings.dpi_x, settings.dpi_y);
    if (!drawn.ok) return drawn;
    // A copy, since the kept settings serve later jobs as well.
    CupsOptions options = settings.options;
    // The page is drawn for this paper to the point: the printer must neither choose another
    // nor fit the page to it.
    if (!settings.media.empty()) options.emplace_back("media", settings.media);
    options.emplace_back("print-scaling", "none");
    return send_cups_job(*printer.connection, printer.dest.get(), printer.info.get(), postscript,
                         CUPS_FORMAT_POSTSCRIPT, options);
  }

 private:
  // The settings as asked for; the completed ones are in found_.settings.
  const CupsJobSettings settings_;
  mutable std::once_flag once_;
  mutable Found found_;
};

}  // namespace

// Searches at once, so the caller may wait on the server here. `error` is written only on failure.
std::shared_ptr<Destination> find_cups_printer(const CupsJobSettings& settings,
                                               std::string& error) {
  auto printer = std::make_shared<CupsDestination>(settings);
  if (!printer->found().dest) {
    error = printer->error();
    return nullptr;
  }
  return printer;
}

// Contacts no server yet: the first call for a resolution, an error or a print does, and a printer
// that cannot be reached shows up there.
std::shared_ptr<Destination> cups_printer_found_later(CupsJobSettings settings) {
  return std::make_shared<CupsDestination>(std::move(settings));
}

}  // namespace vesk::printing
