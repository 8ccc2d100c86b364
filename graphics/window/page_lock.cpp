#include "graphics/window/page_lock.h"

#include "graphics/window/window_list.h"

namespace vesk {

PageLock::PageLock(WindowRecord& record) : record_(&record) {
  lock_page_mutex(record);
}

PageLock::PageLock(WindowRecord& record, NoLimit) : record_(&record) {
  record.page_mutex->lock();
}

void PageLock::unlock() {
  if (record_ != nullptr) std::exchange(record_, nullptr)->page_mutex->unlock();
}

}  // namespace vesk
