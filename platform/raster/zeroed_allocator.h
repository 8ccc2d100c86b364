#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

namespace vesk::raster {

// An allocator for vectors of trivial values that must start as zero: the memory comes from
// calloc, which takes large blocks straight from the kernel already zeroed, and elements made
// without a value are left as they are. A new window's pages then cost no time until they are
// drawn on; filling them with zeros would touch every page of memory at once (some
// milliseconds per page on a virtual machine).
template <class T>
struct ZeroedAllocator {
  static_assert(std::is_trivially_default_constructible_v<T>);
  using value_type = T;

  ZeroedAllocator() = default;
  template <class U>
  ZeroedAllocator(const ZeroedAllocator<U>&) {}

  T* allocate(std::size_t n) {
    if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, std::size_t) { std::free(p); }

  // Default-initialisation: the zero that calloc gave stays.
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <class U>
  bool operator==(const ZeroedAllocator<U>&) const {
    return true;
  }
};

}  // namespace vesk::raster
