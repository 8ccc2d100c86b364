// Whether the program's windows are shown or kept in memory.
#include "platform/desktop/backend.h"
#include "platform/desktop/headless/headless_backend.h"
#include "vesk/graphics.h"

extern "C" bool is_headless(void) {
  // Chooses the backend now if no window has yet: the answer holds for the whole process.
  vesk::desktop::backend();
  return vesk::desktop::headless_backend() != nullptr;
}
