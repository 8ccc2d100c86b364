// The slot that keeps the process's one backend: chosen once however many threads ask first,
// with no lock held while the choice is made, and open again when a choice fails.
#include "platform/desktop/backend_slot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/desktop/headless/headless_backend.h"

namespace vesk::desktop {
namespace {

// Usable before main and during exit(): made at compile time, never destroyed by code.
static_assert(std::is_trivially_destructible_v<BackendSlot>);
[[maybe_unused]] constinit BackendSlot constant_slot;

// A slot never frees what it keeps (the process's lives until its end); a test's gives it back.
struct TestSlot : BackendSlot {
  ~TestSlot() { delete installed(); }
};

TEST(BackendSlot, ThreadsAskingFirstAllGetTheOneBackendChosenOnce) {
  constexpr int kThreads = 8;
  TestSlot slot;
  std::latch asking(kThreads);
  std::latch go_on(1);
  std::atomic<int> choices{0};
  std::atomic<bool> published_while_choosing{false};
  std::vector<Backend*> got(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      asking.count_down();
      got[i] = &slot.get([&] {
        choices.fetch_add(1);
        // Nothing is published before the choice is made.
        if (slot.installed() != nullptr) published_while_choosing = true;
        go_on.wait();
        return std::make_unique<HeadlessBackend>();
      });
    });
  }
  asking.wait();
  go_on.count_down();
  for (auto& t : threads) t.join();
  EXPECT_EQ(choices.load(), 1);
  EXPECT_FALSE(published_while_choosing.load());
  ASSERT_NE(slot.installed(), nullptr);
  for (Backend* b : got) EXPECT_EQ(b, slot.installed());
}

TEST(BackendSlot, AnInstallRacingTheChoiceIsRefusedAndTheChoiceKept) {
  TestSlot slot;
  std::latch choosing(1);
  std::latch go_on(1);
  Backend* chosen = nullptr;
  std::thread first([&] {
    chosen = &slot.get([&] {
      choosing.count_down();
      go_on.wait();
      return std::make_unique<HeadlessBackend>();
    });
  });
  choosing.wait();
  bool installed = true;
  std::thread installer([&] { installed = slot.install(std::make_unique<HeadlessBackend>()); });
  go_on.count_down();
  first.join();
  installer.join();
  EXPECT_FALSE(installed);
  EXPECT_EQ(slot.installed(), chosen);
}

TEST(BackendSlot, AFailedChoiceLeavesTheSlotOpenForTheNextCaller) {
  TestSlot slot;
  EXPECT_THROW(slot.get([]() -> std::unique_ptr<Backend> { throw std::runtime_error("no"); }),
               std::runtime_error);
  EXPECT_EQ(slot.installed(), nullptr);
  Backend& b = slot.get([] { return std::make_unique<HeadlessBackend>(); });
  EXPECT_EQ(slot.installed(), &b);
  EXPECT_FALSE(slot.install(std::make_unique<HeadlessBackend>()));
}

TEST(BackendSlot, AnInstalledBackendIsKeptAndNeverChosenOver) {
  TestSlot slot;
  EXPECT_FALSE(slot.install(nullptr));
  EXPECT_EQ(slot.installed(), nullptr);
  auto mine = std::make_unique<HeadlessBackend>();
  Backend* const kept = mine.get();
  ASSERT_TRUE(slot.install(std::move(mine)));
  bool chose = false;
  Backend& b = slot.get([&] {
    chose = true;
    return std::make_unique<HeadlessBackend>();
  });
  EXPECT_FALSE(chose);
  EXPECT_EQ(&b, kept);
  EXPECT_FALSE(slot.install(std::make_unique<HeadlessBackend>()));
  EXPECT_EQ(slot.installed(), kept);
}

}  // namespace
}  // namespace vesk::desktop
