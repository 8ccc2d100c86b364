#include "platform/desktop/backend.h"

#include <atomic>
#include <mutex>

#include "platform/desktop/backend_internal.h"

namespace vesk::desktop {

namespace {

// Both constant-initialised and trivially destructible: usable from any thread at any time,
// exit() included. The installed backend is never freed.
std::mutex install_mutex;
std::atomic<Backend*> installed{nullptr};

}  // namespace

Backend* detail::installed_backend() {
  return installed.load(std::memory_order_acquire);
}

Backend& backend() {
  if (Backend* b = installed.load(std::memory_order_acquire)) return *b;
  std::lock_guard lock(install_mutex);
  if (Backend* b = installed.load(std::memory_order_relaxed)) return *b;
  Backend* b = detail::make_default_backend().release();
  installed.store(b, std::memory_order_release);
  return *b;
}

bool install_backend(std::unique_ptr<Backend> b) {
  if (!b) return false;
  std::lock_guard lock(install_mutex);
  if (installed.load(std::memory_order_relaxed)) return false;
  installed.store(b.release(), std::memory_order_release);
  return true;
}

}  // namespace vesk::desktop
