/*
 * Turns a print answer into a Choice: a destination to print on, or a failure with its reason; a
 * cancelled answer gives a default-built Choice.
 */
#include <memory>

#include "platform/printing/cups_destination.h"
#include "platform/printing/pdf_destination.h"
#include "platform/printing/printing.h"

namespace vesk::printing {

namespace {

// A null destination is what marks a failure, and only then is the error text passed on.
Choice found(std::shared_ptr<Destination> destination, std::string error) {
  if (!destination) return {Choice::Outcome::failed, nullptr, std::move(error)};
  return {Choice::Outcome::chosen, std::move(destination), {}};
}

}  // namespace

Choice choice_for(const PrintAnswer& answer) {
  std::string error;
  switch (answer.kind) {
    case PrintAnswer::Kind::cancel:
      return {};
    case PrintAnswer::Kind::printer: {
      CupsJobSettings settings;
      settings.printer = answer.name;
      auto printer = find_cups_printer(settings, error);
      return found(std::move(printer), error);
    }
    case PrintAnswer::Kind::pdf_file:
      // No reason comes back with a null PDF destination, so that failure carries an empty text.
      return found(make_pdf_file_destination(answer), {});
  }
  return {};
}

Choice default_printer() {
  // The default printer with its default settings and paper.
  std::string error;
  auto printer = find_cups_printer(CupsJobSettings{}, error);  // sets `error`: not an argument
  return found(std::move(printer), error);
}

}  // namespace vesk::printing
