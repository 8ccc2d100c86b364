// Windows the library keeps in memory (no display, or asked for) can never get input: the calls
// that would wait for it for ever return at once, and a wait with a time limit still waits it
// out.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "graphics/window/window_list.h"
#include "platform/desktop/backend.h"
#include "platform/desktop/messages.h"
#include "platform/desktop/queue.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 20s;

class NoInputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Chosen by the library as without a display (asked for here, so that a display the test
    // runs beside changes nothing).
    ASSERT_EQ(setenv("VESK_BACKEND", "headless", 1), 0);
    ASSERT_TRUE(is_headless());
    ASSERT_TRUE(desktop::headless_without_input());
  }
  void SetUp() override { ASSERT_GE(open_graph_window(32, 24, "memory", 0, 0, false, false), 0); }
  void TearDown() override { close_graph_window(-2); }
};

// Runs `call` on a thread of its own and gives its result, or nullopt when it has not returned
// within kPatience (the thread is then left behind, detached).
template <class Call>
auto returns(Call call) -> std::optional<decltype(call())> {
  using Result = decltype(call());
  auto promise = std::make_shared<std::promise<Result>>();
  auto result = promise->get_future();
  std::thread([promise, call] { promise->set_value(call()); }).detach();
  if (result.wait_for(kPatience) != std::future_status::ready) return std::nullopt;
  return result.get();
}

TEST_F(NoInputTest, WaitsForEverReturnAtOnceWithNothingQueued) {
  EXPECT_EQ(returns([] { return read_key(); }), -1);
  EXPECT_EQ(returns([] {
              VeskEvent e;
              return read_event(&e, -1);
            }),
            false);
  EXPECT_EQ(get_last_error(), 0) << "nothing was refused";
}

TEST_F(NoInputTest, AWaitWithATimeLimitIsStillPaced) {
  const auto start = std::chrono::steady_clock::now();
  VeskEvent e;
  EXPECT_FALSE(read_event(&e, 80));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 80ms);
}

TEST_F(NoInputTest, WhatIsQueuedIsStillRead) {
  // Input the program itself has the window queue (nothing else can).
  desktop::send_message(lookup_window(nullptr)->window_handle, desktop::WM_CHAR, 'q', 1);
  EXPECT_EQ(returns([] { return read_key(); }), 'q');
  EXPECT_EQ(returns([] {
              VeskEvent e;
              return read_event(&e, -1) ? e.character : -1;
            }),
            'q');
}

}  // namespace
}  // namespace vesk::test
