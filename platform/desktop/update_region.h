#pragma once

#include <atomic>
#include <cstdint>

#include "platform/raster/geometry.h"

namespace vesk::desktop {

// The widest and tallest client area a window may have: each side of the update region is kept
// in 16 bits.
inline constexpr int kMaxClientSide = 65535;

// What is left to paint of a window: one rectangle in client pixels, the union of everything
// asked for since the last paint took it. It is the only record of it, for every writer: the
// drawing calls (thousands between two paints), the window system and the paints themselves.
// Lock-free: the rectangle is one 64-bit word, so a request that falls inside what is already
// asked for costs one load and no locked instruction, and a request that grows it one
// compare-and-swap; nobody waits for anybody.
class UpdateRegion {
 public:
  // Adds `r`, already cut to the client area (each coordinate from 0 to kMaxClientSide). True
  // when the region was empty before: the owner of the window has to be told.
  bool add(const raster::Rect& r) {
    if (r.empty()) return false;
    std::uint64_t old = bits_.load(std::memory_order_relaxed);
    for (;;) {
      const std::uint64_t grown = pack(unpack(old).united(r));
      if (grown == old) return false;
      if (bits_.compare_exchange_weak(old, grown, std::memory_order_seq_cst,
                                      std::memory_order_relaxed)) {
        return old == 0;
      }
    }
  }
  // Whether a rectangle lies inside the region: adding it would change nothing. Any values: a
  // rectangle reaching past the client area is not inside (the region never is), and the empty
  // region, all zeros, holds no rectangle that is not empty.
  bool covers(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) const {
    const raster::Rect now = get();
    return left >= now.left && top >= now.top && right <= now.right && bottom <= now.bottom;
  }
  bool covers(const raster::Rect& r) const { return covers(r.left, r.top, r.right, r.bottom); }
  raster::Rect get() const { return unpack(bits_.load(std::memory_order_acquire)); }
  bool empty() const { return bits_.load(std::memory_order_acquire) == 0; }
  // Hands the region out and leaves it empty.
  raster::Rect take() { return unpack(bits_.exchange(0, std::memory_order_seq_cst)); }

 private:
  // Left, top, right, bottom from the low bits up; the empty region is 0.
  static std::uint64_t pack(const raster::Rect& r) {
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.left)) |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.top)) << 16 |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.right)) << 32 |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.bottom)) << 48;
  }
  static raster::Rect unpack(std::uint64_t bits) {
    return {static_cast<int>(bits & 0xFFFF), static_cast<int>((bits >> 16) & 0xFFFF),
            static_cast<int>((bits >> 32) & 0xFFFF), static_cast<int>(bits >> 48)};
  }

  std::atomic<std::uint64_t> bits_{0};
};

}  // namespace vesk::desktop
