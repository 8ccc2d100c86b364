#pragma once

#include <cups/cups.h>

#include <chrono>
#include <string>

#include "platform/printing/cups_library.h"

namespace vesk::printing {

// How long one wait on the print server may last: reaching it, each answer, each part of a job
// it takes in. A server that stays silent longer is taken for one that does not answer.
inline constexpr std::chrono::seconds kPrintServerPatience{5};

// A connection of our own to the print server the calling thread's settings name (CUPS_SERVER,
// client.conf), on which every wait is bounded by kPrintServerPatience. libcups's shared
// connection waits a minute for each answer and cannot be told otherwise.
class CupsConnection {
 public:
  // Connects; when the server cannot be reached, `http()` is null and `error()` says so.
  explicit CupsConnection(const CupsLibrary& cups);
  ~CupsConnection();
  CupsConnection(const CupsConnection&) = delete;
  CupsConnection& operator=(const CupsConnection&) = delete;

  http_t* http() const { return http_; }
  // Whether a wait ran out: the calls on this connection then fail, whatever they report.
  bool timed_out() const { return timed_out_; }
  // Why the last call failed: no answer in time, the server out of reach, or its own text.
  std::string error() const;

 private:
  static int on_timeout(http_t* http, void* self);

  const CupsLibrary& cups_;
  http_t* http_ = nullptr;
  bool timed_out_ = false;
  std::string server_;
};

}  // namespace vesk::printing
