// What a program can read of its failures: the last error code and the thread's text.
#include "graphics/window/errors.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>

#include "graphics/window/arguments.h"
#include "graphics/window/window_list.h"
#include "vesk/graphics.h"

namespace vesk {
namespace {

struct ThreadErrors {
  // The code of failures made while the thread had no current window.
  std::int32_t code = 0;
  // The text of the latest failure, not yet handed out.
  std::string pending;
  bool has_pending = false;
  // What get_error_text last returned: untouched until its next call, so that a program may keep
  // the pointer across further failures. Not cleared by reading: a program may look at it as
  // often as it likes.
  std::string given;
};

thread_local ThreadErrors this_thread_errors;

std::string formatted(const char* format, std::va_list arguments) {
  std::va_list measuring;
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  return text;
}

void set_text(std::string text) {
  this_thread_errors.pending = std::move(text);
  this_thread_errors.has_pending = true;
}

// Where this thread's get_last_error reads.
void set_code(std::int32_t code) {
  if (WindowRecord* record = current_record())
    record->last_error = code;
  else
    this_thread_errors.code = code;
}

}  // namespace

void set_error_text(std::string text) {
  set_code(kCallFailed);
  set_text(std::move(text));
}

void set_error_text_f(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  set_code(kCallFailed);
  set_text(formatted(format, arguments));
  va_end(arguments);
}

void refuse_argument(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  set_code(kBadArgument);
  set_text(formatted(format, arguments));
  va_end(arguments);
}

void refuse(WindowRecord& record, const char* format, ...) {
  record.last_error = kBadArgument;
  std::va_list arguments;
  va_start(arguments, format);
  set_text(formatted(format, arguments));
  va_end(arguments);
}

}  // namespace vesk

extern "C" int get_last_error(void) {
  // Unlike the drawing calls, no current window is no failure here: the thread's own code is read.
  vesk::WindowRecord* record = vesk::current_record();
  if (record != nullptr) return record->last_error.exchange(0);
  return std::exchange(vesk::this_thread_errors.code, 0);
}

extern "C" const char* get_error_text(void) {
  vesk::ThreadErrors& errors = vesk::this_thread_errors;
  if (errors.has_pending) {
    // The pending string's buffer becomes the one handed out; the old one is given back to be
    // reused by the next failure.
    std::swap(errors.given, errors.pending);
    errors.has_pending = false;
  }
  return errors.given.c_str();
}
