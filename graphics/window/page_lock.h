#pragma once

#include <utility>

#include "graphics/window/window_list.h"
#include "graphics/window/window_record.h"

namespace vesk {

// Holds a window's page mutex for as long as it lives, so that nothing (an exception from a
// drawing that allocates, an early return) can leave the pages locked. Drawing, saving, printing
// and the teardown wait in steps of 5000 ms and never give up; painting waits without limit.
class PageLock {
 public:
  struct NoLimit {};
  static constexpr NoLimit no_limit{};

  explicit PageLock(WindowRecord& record) : record_(&record) { lock_page_mutex(record); }
  PageLock(WindowRecord& record, NoLimit) : record_(&record) { record.page_mutex->lock(); }
  PageLock(PageLock&& other) noexcept : record_(std::exchange(other.record_, nullptr)) {}
  PageLock& operator=(PageLock&& other) noexcept {
    if (this != &other) {
      unlock();
      record_ = std::exchange(other.record_, nullptr);
    }
    return *this;
  }
  PageLock(const PageLock&) = delete;
  PageLock& operator=(const PageLock&) = delete;
  ~PageLock() { unlock(); }

  // Lets go before the end of the scope; nothing is held afterwards.
  void unlock() {
    if (record_ != nullptr) std::exchange(record_, nullptr)->page_mutex->unlock();
  }
  bool owns_lock() const { return record_ != nullptr; }

  WindowRecord& record() const { return *record_; }
  raster::Page& drawing_page() const { return page(record_->drawing_page); }
  raster::Page& page(int index) const { return *record_->page_dc[static_cast<std::size_t>(index)]; }

 private:
  WindowRecord* record_;
};

// Applies `change` to each of the record's four pages in order, under one hold of the lock: the
// settings that every page carries (colours, pen, brush, alignment) change together.
template <class Change>
void change_all_pages(WindowRecord& record, Change&& change) {
  const PageLock lock(record);
  for (auto& page : record.page_dc) change(*page);
}

}  // namespace vesk
