/*
 * Routes every lookup and installation through one shared slot, so whichever of backend() and
 * install_backend() claims it first decides the backend for the process.
 */
#include "platform/desktop/backend.h"

#include <memory>
#include <utility>

#include "platform/desktop/backend_internal.h"
#include "platform/desktop/backend_slot.h"

namespace vesk::desktop {

namespace {

constinit BackendSlot slot;

}  // namespace

Backend* detail::installed_backend() {
  return slot.installed();
}

Backend& backend() {
  return slot.get([] { return detail::make_default_backend(); });
}

bool install_backend(std::unique_ptr<Backend> b) {
  return slot.install(std::move(b));
}

}  // namespace vesk::desktop
