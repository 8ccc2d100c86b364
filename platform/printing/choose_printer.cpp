#include <cstring>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/desktop/backend.h"
#include "platform/printing/cups_destination.h"
#include "platform/printing/pdf_destination.h"
#include "platform/printing/printing.h"
#if VESK_WITH_GTK
#include "platform/printing/gtk/print_dialog.h"
#endif

namespace vesk::printing {

namespace {

// An open dialog that a test answers.
struct HeldDialog {
  std::promise<Choice> answer;
  std::function<void()> wake;
};

struct Answers {
  std::mutex mutex;
  std::deque<PrintAnswer> queued;
  bool hold_next = false;
  std::shared_ptr<HeldDialog> held;
};

// Never destroyed: a window thread may print while exit() runs.
Answers& answers() {
  static Answers* const instance = new Answers;
  return *instance;
}

std::optional<PrintAnswer> next_answer() {
  Answers& a = answers();
  std::lock_guard lock(a.mutex);
  if (a.queued.empty()) return std::nullopt;
  PrintAnswer answer = std::move(a.queued.front());
  a.queued.pop_front();
  return answer;
}

Choice found(std::shared_ptr<Destination> destination, std::string error) {
  if (!destination) return {Choice::Outcome::failed, nullptr, std::move(error)};
  return {Choice::Outcome::chosen, std::move(destination), {}};
}

Choice answer_choice(const PrintAnswer& answer) {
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
      return found(make_pdf_file_destination(answer), {});
  }
  return {};
}

PendingChoice answered(Choice choice) {
  std::promise<Choice> promise;
  promise.set_value(std::move(choice));
  return {promise.get_future().share(), [] {}};
}

#if VESK_WITH_GTK
// Dialogs are shown where the GTK backend shows the windows.
bool dialogs_available() {
  return std::strcmp(desktop::backend().name(), "gtk") == 0;
}
#endif

// Gives the held dialog `choice`, once; false when none is open.
bool close_held(Choice choice) {
  std::shared_ptr<HeldDialog> held;
  {
    Answers& a = answers();
    std::lock_guard lock(a.mutex);
    held = std::move(a.held);
  }
  if (!held) return false;
  held->answer.set_value(std::move(choice));
  if (held->wake) held->wake();
  return true;
}

std::optional<PendingChoice> open_held(std::function<void()>& wake) {
  Answers& a = answers();
  std::lock_guard lock(a.mutex);
  if (!a.hold_next) return std::nullopt;
  a.hold_next = false;
  a.held = std::make_shared<HeldDialog>();
  a.held->wake = std::move(wake);
  return PendingChoice{a.held->answer.get_future().share(), [] { close_held({}); }};
}

}  // namespace

void hold_next_print_dialog() {
  Answers& a = answers();
  std::lock_guard lock(a.mutex);
  a.hold_next = true;
}

bool held_dialog_open() {
  Answers& a = answers();
  std::lock_guard lock(a.mutex);
  return a.held != nullptr;
}

bool answer_held_dialog(PrintAnswer answer) {
  return close_held(answer_choice(answer));
}

void queue_print_answer(PrintAnswer answer) {
  Answers& a = answers();
  std::lock_guard lock(a.mutex);
  a.queued.push_back(std::move(answer));
}

PendingChoice choose_printer(std::function<void()> wake) {
  if (auto answer = next_answer()) return answered(answer_choice(*answer));
  if (auto held = open_held(wake)) return std::move(*held);
#if VESK_WITH_GTK
  if (dialogs_available()) return gtk::open_print_dialog(std::move(wake));
#else
  (void)wake;  // answers without a dialog are ready at once
#endif
  // No display, so no dialog: the default printer with its default settings and paper.
  std::string error;
  auto printer = find_cups_printer(CupsJobSettings{}, error);  // sets `error`: not an argument
  return answered(found(std::move(printer), error));
}

}  // namespace vesk::printing
