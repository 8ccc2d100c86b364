#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "desktop/headless_environment.h"
#include "desktop/window_thread.h"
#include "platform/desktop/queue.h"

namespace vesk::desktop {
namespace {

using testing::Gate;
using testing::kPatience;
using testing::kTestMessage;
using testing::ScopedWindow;
using testing::test_params;
using testing::WindowThread;

constexpr unsigned kTriple = kTestMessage + 1;
constexpr unsigned kDestroyAtGate = kTestMessage + 2;

TEST(Send, WaitsForTheOwnerThreadAndReturnsTheResult) {
  std::atomic<bool> on_owner{false};
  std::thread::id owner;
  WindowThread t(test_params(), [&](Window*, unsigned message, WParam wparam, LParam lparam) {
    if (message != kTriple) return std::optional<Result>{};
    on_owner = std::this_thread::get_id() == owner;
    return std::optional<Result>(static_cast<Result>(wparam) * 3 + lparam);
  });
  owner = t.thread_id();
  EXPECT_EQ(send_message(t.window(), kTriple, 14, -2), 40);
  EXPECT_TRUE(on_owner);
  EXPECT_EQ(t.count(kTriple), 1u);
}

TEST(Send, ManySendersEachGetTheirOwnResult) {
  WindowThread t(test_params(), [](Window*, unsigned message, WParam wparam, LParam lparam) {
    if (message != kTriple) return std::optional<Result>{};
    return std::optional<Result>(static_cast<Result>(wparam) * 3 + lparam);
  });
  constexpr int kSenders = 4;
  constexpr int kSends = 500;
  std::atomic<int> wrong{0};
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; ++s) {
    senders.emplace_back([&, s] {
      for (int i = 0; i < kSends; ++i)
        if (send_message(t.window(), kTriple, static_cast<WParam>(i), s) != i * 3 + s) ++wrong;
    });
  }
  for (std::thread& sender : senders) sender.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(t.count(kTriple), std::size_t{kSenders * kSends});
}

Result answer_seven(Window*, unsigned message, WParam, LParam) {
  return message == kTriple ? 7 : 0;
}

TEST(Send, OnTheOwnerThreadCallsTheProcedureAtOnce) {
  // No loop runs on this thread: only a direct call can answer.
  ScopedWindow w(test_params(10, 10), answer_seven);
  EXPECT_EQ(send_message(w.get(), kTriple, 0, 0), 7);
}

TEST(Send, ToADeadWindowReturnsZeroWithoutCallingIt) {
  WindowThread t;
  ASSERT_EQ(send_message(t.window(), WM_DESTROY, 0, 0), 0);
  EXPECT_EQ(t.join(), 0);
  const std::size_t seen = t.seen().size();
  EXPECT_EQ(send_message(t.window(), kTriple, 0, 0), 0);
  EXPECT_EQ(send_message(nullptr, kTriple, 0, 0), 0);
  EXPECT_EQ(t.seen().size(), seen);
}

// Sends from another thread, opens `answered` once the send returned, and waits until the send
// is queued at the owner (or already answered) before `finish` lets the owner go on.
std::future<Result> send_while(Window* window, Gate& finish, Gate& answered) {
  auto sent = std::async(std::launch::async, [window, &answered] {
    const Result result = send_message(window, kTriple, 0, 0);
    answered.open();
    return result;
  });
  detail::ThreadQueue& owner = *WindowAccess::state(*window).owner;
  EXPECT_TRUE(test::eventually(
      [&] {
        if (sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return true;
        std::lock_guard lock(owner.mutex);
        return !owner.sent.empty();
      },
      kPatience, std::chrono::milliseconds(1)))
      << "the send was never queued";
  finish.open();
  return sent;
}

TEST(Send, PendingSendGetsZeroWhenTheWindowIsDestroyed) {
  Gate gate;
  Gate answered;
  WindowThread t(test_params(), [&](Window* window, unsigned message, WParam, LParam) {
    if (message == kTriple) return std::optional<Result>(7);
    if (message != kDestroyAtGate) return std::optional<Result>{};
    EXPECT_TRUE(gate.wait());
    destroy_window(window);
    // The sender is answered by the destroy itself, not when this thread next looks at its
    // queue: a thread may well wait for its sender after destroying a window.
    EXPECT_TRUE(answered.wait());
    post_quit_message(0);
    return std::optional<Result>(0);
  });
  post_message(t.window(), kDestroyAtGate, 0, 0);
  ASSERT_TRUE(t.wait_for(kDestroyAtGate));
  auto sent = send_while(t.window(), gate, answered);
  ASSERT_EQ(sent.wait_for(kPatience), std::future_status::ready);
  EXPECT_EQ(sent.get(), 0);
  EXPECT_EQ(t.count(kTriple), 0u);
}

TEST(Send, PendingSendGetsZeroWhenTheOwnerThreadEnds) {
  // The owner makes a window and ends without ever looking at its queue.
  Gate made;
  Gate finish;
  Gate answered;
  Window* window = nullptr;
  std::thread owner([&] {
    window = create_window(test_params(10, 10),
                           [](Window*, unsigned, WParam, LParam) -> Result { return 7; });
    made.open();
    EXPECT_TRUE(finish.wait());
  });
  ASSERT_TRUE(made.wait());
  ASSERT_NE(window, nullptr);
  auto sent = send_while(window, finish, answered);
  ASSERT_EQ(sent.wait_for(kPatience), std::future_status::ready);
  EXPECT_EQ(sent.get(), 0);  // the procedure would have answered 7
  owner.join();
  // The window went with its thread.
  EXPECT_FALSE(window->alive());
  EXPECT_EQ(send_message(window, kTriple, 0, 0), 0);
}

TEST(Send, SentMessagesAreHandledWhileTheOwnerWaits) {
  // The window thread sits in get_message with nothing queued; a send wakes it.
  WindowThread t(test_params(), [](Window*, unsigned message, WParam, LParam) {
    return message == kTriple ? std::optional<Result>(9) : std::nullopt;
  });
  for (int i = 0; i < 50; ++i) ASSERT_EQ(send_message(t.window(), kTriple, 0, 0), 9);
}

}  // namespace
}  // namespace vesk::desktop
