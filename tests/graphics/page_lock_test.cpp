// The scoped page lock: whatever leaves its scope (an exception included) lets the pages go, and
// the helper that changes every page does so on all four, in order.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <vector>

#include "graphics/draw/drawing.h"
#include "graphics/window/page_lock.h"
#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

using namespace std::chrono_literals;

class PageLockTest : public LibraryTest {
 protected:
  void SetUp() override {
    open_graph_window(120, 80, "lock", 0, 0, false, false);
    wait_painted();
  }

  // Draws a line on another thread (as a second program thread would) and says whether it was
  // made: a leaked lock would keep it waiting in its 5000 ms steps for good.
  static bool line_drawn_within_patience() {
    auto drawn = std::async(std::launch::async, [] { draw_line(0, 10, 119, 10); });
    if (drawn.wait_for(20s) == std::future_status::ready) return true;
    current().page_mutex->unlock();  // the leaked hold, so that the drawing thread can end
    return false;
  }
};

TEST_F(PageLockTest, ExceptionUnderTheLockLeavesThePagesFree) {
  EXPECT_THROW(
      {
        const PageLock lock(current());
        lock.drawing_page().move_to({5, 5});
        throw std::runtime_error("drawing failed half way");
      },
      std::runtime_error);
  EXPECT_THROW(change_all_pages(current(), [](raster::Page&) { throw std::bad_alloc(); }),
               std::bad_alloc);
  ASSERT_TRUE(line_drawn_within_patience()) << "the pages stayed locked";
  wait_painted();
  EXPECT_EQ(count_pixels(page(0).bitmap(), {0, 10, 120, 11}, 0xFFFFFF), 120);
  EXPECT_EQ(count_pixels(current().window_handle->screen(), {0, 10, 120, 11}, 0xFFFFFF), 120);
}

TEST_F(PageLockTest, ChangeReachesAllFourPagesInOrderUnderOneHold) {
  std::vector<const raster::Page*> seen;
  change_all_pages(current(), [&](raster::Page& p) {
    EXPECT_FALSE(current().page_mutex->try_lock()) << "changed without the lock";
    seen.push_back(&p);
  });
  ASSERT_EQ(seen.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], &page(i)) << i;
  EXPECT_TRUE(current().page_mutex->try_lock()) << "still held after the change";
  current().page_mutex->unlock();
}

TEST_F(PageLockTest, EarlyUnlockAndMoveHandTheHoldOnOnce) {
  PageLock first(current());
  PageLock second = std::move(first);
  EXPECT_FALSE(first.owns_lock());
  EXPECT_TRUE(second.owns_lock());
  EXPECT_FALSE(current().page_mutex->try_lock());
  second.unlock();
  EXPECT_FALSE(second.owns_lock());
  second.unlock();  // a second unlock does nothing
  EXPECT_TRUE(current().page_mutex->try_lock());
  current().page_mutex->unlock();
}

}  // namespace
}  // namespace vesk::test
