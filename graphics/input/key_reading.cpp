// Reading the current window's key queue from the program's thread.
#include <memory>
#include <mutex>

#include "graphics/input/input_waits.h"
#include "graphics/window/arguments.h"
#include "graphics/window/window_list.h"
#include "platform/desktop/backend.h"
#include "vesk/graphics.h"

extern "C" bool key_waiting(void) {
  using namespace vesk;
  WindowRecord* record = lookup_window(nullptr);
  std::lock_guard lock(record->input_lock->mutex);
  return !record->input_lock->closed && !record->key_queue.empty();
}

extern "C" int read_key(void) {
  using namespace vesk;
  WindowRecord* record = lookup_window(nullptr);
  const InputWait wait = input_wait(*record);
  // Our own share of the lock: if the window is torn down and its record freed while we wait,
  // the lock stays and says so, and the record is not touched again.
  const std::shared_ptr<InputLock> input = record->input_lock;
  std::unique_lock lock(input->mutex);
  const auto ready = [&] { return input->closed || !record->key_queue.empty(); };
  if (!ready()) {
    if (wait == InputWait::own_thread) {
      lock.unlock();
      refuse(*record, "read_key: called on the window's own thread, which would queue the key");
      return -1;
    }
    if (wait == InputWait::never_comes) return -1;
    desktop::Backend& backend = desktop::backend();
    backend.input_wait(input.get(), true);
    input->queued.wait(lock, ready);
    backend.input_wait(input.get(), false);
  }
  if (input->closed) return -1;
  const std::uint8_t byte = record->key_queue.front();
  record->key_queue.pop_front();
  return byte;
}
