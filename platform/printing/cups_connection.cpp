/*
 * Opens a connection with a bounded wait, then registers a callback whose flag lets error() tell a
 * silent server from other failures.
 */
#include "platform/printing/cups_connection.h"

namespace vesk::printing {

CupsConnection::CupsConnection(const CupsLibrary& cups)
    : cups_(cups), server_(cups.cupsServer() ? cups.cupsServer() : "") {
  // httpConnect2 counts in milliseconds (5 s becomes 5000), httpSetTimeout below in seconds (5.0).
  const int connect_ms = static_cast<int>(std::chrono::milliseconds(kPrintServerPatience).count());
  http_ = cups_.httpConnect2(server_.c_str(), cups_.ippPort(), nullptr, AF_UNSPEC,
                             cups_.cupsEncryption(), 1, connect_ms, nullptr);
  if (http_ != nullptr) {
    cups_.httpSetTimeout(http_, static_cast<double>(kPrintServerPatience.count()), on_timeout,
                         this);
  }
}

CupsConnection::~CupsConnection() {
  if (http_ != nullptr) cups_.httpClose(http_);
}

int CupsConnection::on_timeout(http_t*, void* self) {
  static_cast<CupsConnection*>(self)->timed_out_ = true;
  return 0;  // stop waiting: the call fails
}

std::string CupsConnection::error() const {
  // Checked in this order because libcups's last text need not mention an unreachable or silent
  // server.
  if (http_ == nullptr) return "The print server " + server_ + " cannot be reached.";
  if (timed_out_) return "The print server " + server_ + " does not answer.";
  return cups_.cupsLastErrorString();
}

}  // namespace vesk::printing
