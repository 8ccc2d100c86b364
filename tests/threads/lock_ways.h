#pragma once

#include <chrono>
#include <thread>

namespace vesk::threads::testing {

// Long enough never to fire on a working system; only there so a fault fails instead of hanging.
inline constexpr std::chrono::seconds kPatience{20};

// Takes `mutex` by one of its three ways, chosen by `way` modulo 3: lock(), try_lock_for in 5000 ms
// steps, or try_lock until it succeeds. Threads that cycle through them meet every combination.
template <class Mutex>
void lock_by_way(Mutex& mutex, int way) {
  using namespace std::chrono_literals;
  switch (way % 3) {
    case 0:
      mutex.lock();
      break;
    case 1:
      while (!mutex.try_lock_for(5000ms)) {
      }
      break;
    default:
      while (!mutex.try_lock()) std::this_thread::yield();
      break;
  }
}

}  // namespace vesk::threads::testing
