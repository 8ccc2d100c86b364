/*
 * Sends a finished document to a CUPS printer as a job in four requests: create the job, start its
 * document, write the bytes, finish. Each step needs the one before it to have succeeded. Once the
 * job exists, every failure goes through one lambda that saves the error and cancels the job.
 */
#include "platform/printing/cups_job.h"

namespace vesk::printing {

namespace {

// The options in libcups's own array, freed with it.
class OptionArray {
 public:
  OptionArray(const CupsLibrary& cups, const CupsOptions& options) : cups_(cups) {
    for (const auto& [name, value] : options) {
      // The call returns the new count and may move the array, so both members are updated each
      // time; a repeated name replaces its earlier value.
      count_ = cups_.cupsAddOption(name.c_str(), value.c_str(), count_, &options_);
    }
  }
  ~OptionArray() { cups_.cupsFreeOptions(count_, options_); }
  // A copy would free the same array twice.
  OptionArray(const OptionArray&) = delete;
  OptionArray& operator=(const OptionArray&) = delete;

  int count() const { return count_; }
  cups_option_t* get() const { return options_; }

 private:
  const CupsLibrary& cups_;
  int count_ = 0;
  cups_option_t* options_ = nullptr;
};

}  // namespace

JobResult send_cups_job(CupsConnection& connection, cups_dest_t* dest, cups_dinfo_t* info,
                        const std::string& document, const char* format,
                        const CupsOptions& options) {
  std::string unused;
  const CupsLibrary& cups = *cups_library(unused);
  http_t* http = connection.http();
  if (http == nullptr) return {false, connection.error()};
  const OptionArray job_options(cups, options);
  int job_id = 0;
  if (cups.cupsCreateDestJob(http, dest, info, &job_id, kJobName, job_options.count(),
                             job_options.get()) != IPP_STATUS_OK) {
    return {false, connection.error()};
  }
  // The error is copied before the cancel, which is another request and could change what the
  // connection reports.
  const auto fail = [&] {
    const std::string error = connection.error();
    // Not waited for again on a server that did not answer: the job dies with the connection.
    if (!connection.timed_out()) cups.cupsCancelDestJob(http, dest, job_id);
    return JobResult{false, error};
  };
  // The last arguments give the document no options of its own and mark it as the job's last.
  if (cups.cupsStartDestDocument(http, dest, info, job_id, kJobName, format, 0, nullptr, 1) !=
      HTTP_STATUS_CONTINUE) {
    return fail();
  }
  if (cups.cupsWriteRequestData(http, document.data(), document.size()) != HTTP_STATUS_CONTINUE) {
    // Ends the open document request first, so that the cancel in fail can use the same
    // connection.
    if (!connection.timed_out()) cups.cupsFinishDestDocument(http, dest, info);
    return fail();
  }
  if (cups.cupsFinishDestDocument(http, dest, info) != IPP_STATUS_OK || connection.timed_out()) {
    return fail();
  }
  return {true, {}};
}

}  // namespace vesk::printing
