#include "platform/printing/printing.h"

namespace vesk::printing {

// The web build has no printing system and no PDF writer; a page prints through the browser,
// whose backend offers its own choice.
namespace {

constexpr const char* kNoPrinting = "printing is not available here (no printers, no PDF files)";

}  // namespace

Choice choice_for(const PrintAnswer& answer) {
  if (answer.kind == PrintAnswer::Kind::cancel) return {};
  return {Choice::Outcome::failed, nullptr, kNoPrinting};
}

Choice default_printer() {
  return {Choice::Outcome::failed, nullptr, kNoPrinting};
}

}  // namespace vesk::printing
