// What a program can read of its failures: the window's last error code and the thread's text.
#include "graphics/window/errors.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>

#include "graphics/draw/arguments.h"
#include "graphics/window/window_list.h"
#include "vesk/graphics.h"

namespace vesk {
namespace {

// Not cleared by reading: a program may look at it as often as it likes.
thread_local std::string error_text;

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

}  // namespace

void set_error_text(std::string text) {
  error_text = std::move(text);
}

void set_error_text_f(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  error_text = formatted(format, arguments);
  va_end(arguments);
}

void refuse(WindowRecord& record, const char* format, ...) {
  record.last_error = kBadArgument;
  std::va_list arguments;
  va_start(arguments, format);
  error_text = formatted(format, arguments);
  va_end(arguments);
}

}  // namespace vesk

extern "C" int get_last_error(void) {
  // Unlike the drawing calls, no current window is no failure here: there is no error to give.
  vesk::WindowRecord* record = vesk::current_record();
  return record != nullptr ? record->last_error.exchange(0) : 0;
}

extern "C" const char* get_error_text(void) {
  return vesk::error_text.c_str();
}
