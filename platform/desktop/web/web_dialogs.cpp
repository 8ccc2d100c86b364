/*
 * Keeps the open dialogs in one table under a lock, numbered from 1, so that threads can name a
 * dialog by number and take it out to answer it.
 */
#include "platform/desktop/web/web_dialogs.h"

#include <map>
#include <mutex>

namespace vesk::desktop::web {

namespace {

struct Registry {
  std::mutex mutex;
  int last_id = 0;
  std::map<int, std::shared_ptr<PageDialog>> open;
};

// Never destroyed: dialogs may still answer while the process ends.
Registry& registry() {
  static auto* r = new Registry;
  return *r;
}

}  // namespace

int register_dialog(std::shared_ptr<PageDialog> dialog) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  dialog->id = ++r.last_id;
  const int id = dialog->id;
  r.open.emplace(id, std::move(dialog));
  return id;
}

std::shared_ptr<PageDialog> take_dialog(int id) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const auto it = r.open.find(id);
  if (it == r.open.end()) return nullptr;
  // Found and removed under one lock, so of two callers racing to answer, one gets the dialog and
  // the other null.
  auto dialog = std::move(it->second);
  r.open.erase(it);
  return dialog;
}

std::shared_ptr<PageDialog> find_dialog(int id) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const auto it = r.open.find(id);
  return it == r.open.end() ? nullptr : it->second;
}

}  // namespace vesk::desktop::web
