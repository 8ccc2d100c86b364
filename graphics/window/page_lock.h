#pragma once

#include <utility>

#include "graphics/window/window_record.h"

namespace vesk {

// The page of a call that found its window closed once it had the lock: empty, so whatever is
// drawn on it is clipped away, and the thread's own, so calls on different threads never share
// it. Made on first use.
raster::Page& closed_window_page();

// Holds a window's page mutex for as long as it lives, so that nothing (an exception from a
// drawing that allocates, an early return) can leave the pages locked. It waits until the mutex
// is free, however long: a drawing is never dropped and never made without the lock. A window
// closed while the call waited has no pages any more: the call then draws on
// closed_window_page, which changes nothing anyone sees, and finishes harmlessly.
class PageLock {
 public:
  explicit PageLock(WindowRecord& record) : record_(&record) { record.page_mutex->lock(); }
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
  // Whether the window's pages are there: false once the window was closed.
  bool has_pages() const { return record_->page_dc[0].has_value(); }
  raster::Page& drawing_page() const { return page(record_->drawing_page); }
  raster::Page& page(int index) const {
    auto& page = record_->page_dc[static_cast<std::size_t>(index)];
    return page ? *page : closed_window_page();
  }

 private:
  WindowRecord* record_;
};

// Applies `change` to each of the record's four pages in order, under one hold of the lock: the
// settings that every page carries (colours, pen, brush, alignment) change together. Nothing
// once the window is closed.
template <class Change>
void change_all_pages(const PageLock& lock, Change&& change) {
  if (!lock.has_pages()) return;
  for (auto& page : lock.record().page_dc) change(*page);
}
template <class Change>
void change_all_pages(WindowRecord& record, Change&& change) {
  const PageLock lock(record);
  change_all_pages(lock, change);
}

}  // namespace vesk
