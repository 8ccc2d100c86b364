// An event may be freed as soon as a wait on it returns: set() must be done with it by then.
// Run under the address and thread sanitizers, which see a set() that touches it afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "platform/threads/sync.h"

namespace vesk::threads {
namespace {

TEST(EventLifetime, TheWaiterMayFreeTheEventTheMomentItWakes) {
  for (int i = 0; i < 5000; ++i) {
    auto* event = new AutoResetEvent;
    std::thread setter([event] { event->set(); });
    event->wait();
    delete event;  // set() may not have returned yet: it must not touch the event any more
    setter.join();
  }
}

TEST(EventLifetime, ATimedWaitToo) {
  for (int i = 0; i < 5000; ++i) {
    auto event = std::make_unique<AutoResetEvent>();
    std::thread setter([e = event.get()] { e->set(); });
    ASSERT_TRUE(event->wait_for(std::chrono::seconds(20)));
    event.reset();
    setter.join();
  }
}

}  // namespace
}  // namespace vesk::threads
