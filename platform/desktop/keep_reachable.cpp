#include "platform/desktop/keep_reachable.h"

#include <mutex>
#include <vector>

namespace vesk::desktop::detail {

namespace {

struct Registry {
  std::mutex mutex;
  std::vector<const void*> objects;
};

// Never destroyed, so objects stay reachable during exit() on any thread.
Registry& registry() {
  static auto* r = new Registry;
  return *r;
}

}  // namespace

void keep_reachable(const void* object) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.objects.push_back(object);
}

}  // namespace vesk::desktop::detail
