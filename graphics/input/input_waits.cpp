/*
 * Tells a blocking reader whether to wait; the own-thread test comes first, so it wins when both
 * refusals apply.
 */
#include "graphics/input/input_waits.h"

#include "platform/desktop/backend.h"

namespace vesk {

InputWait input_wait(const WindowRecord& record) {
  if (record.window_handle->owned_by_calling_thread()) return InputWait::own_thread;
  if (desktop::headless_without_input()) return InputWait::never_comes;
  return InputWait::allowed;
}

}  // namespace vesk
