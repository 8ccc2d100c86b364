// What a window costs and gives back: the largest window there may be, memory kept after a
// window closed, and threads, descriptors and memory after thousands of windows.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/control/window_open.h"
#include "graphics/window/page_lock.h"
#include "platform/desktop/headless/headless_backend.h"
#include "support/graphics/library_fixture.h"
#include "support/programs/process_usage.h"
#include "vesk/graphics.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VESK_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VESK_OWN_ALLOCATOR 1
#endif
#endif

namespace vesk::test {
namespace {

std::int64_t heap_in_use() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

// The threads there are without windows: the main thread, and the thread sanitizer's own,
// which it starts with the first other thread.
#if defined(__SANITIZE_THREAD__)
const std::size_t kThreadsWithoutWindows = thread_count() + 1;
#else
const std::size_t kThreadsWithoutWindows = thread_count();
#endif

class WindowResourcesTest : public LibraryTest {
 protected:
  // Window threads end shortly after their window is closed; waits until the count is back.
  static bool threads_back_to(std::size_t count) {
    return eventually([count] { return thread_count() <= count; });
  }
};

TEST_F(WindowResourcesTest, SizesBeyondTheLimitsAreRefusedWithTheErrorText) {
  // A side out of range is refused at once, saying which limit; a size whose bitmaps do not fit
  // in memory by the window's thread, after an error box with the system's text.
  const std::string kOverSide = "a side is over 32767 pixels";
  const std::string kNoMemory = "Cannot allocate memory";
  struct Case {
    int width, height;
    std::string refusal;  // empty: it opens
    bool box;             // the refusal shows an error box
  };
  const Case cases[] = {{1, 1, "", false},
                        {32767, 1, "", false},
                        {1, 32767, "", false},
                        {32768, 1, kOverSide, false},
                        {1, 32768, kOverSide, false},
                        {40000, 10, kOverSide, false},
                        {65535, 65535, kOverSide, false},
                        {32767, 32767, kNoMemory, true},  // 21 GB of bitmaps: beyond the budget
                        {INT_MAX, INT_MAX, kOverSide, false},
                        {INT_MAX, 1, kOverSide, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::size_t boxes = desktop::headless_backend()->message_box_texts().size();
    const int opened_before = window_count();
    const int id = open_graph_window(c.width, c.height, "big", 0, 0, false, false);
    const auto texts = desktop::headless_backend()->message_box_texts();
    if (c.refusal.empty()) {
      EXPECT_GE(id, 0);
      close_graph_window(id);
      continue;
    }
    EXPECT_EQ(id, -1);
    EXPECT_EQ(window_count(), opened_before);
    EXPECT_EQ(get_error_text(), "open_graph_window: a window of " + std::to_string(c.width) +
                                    " x " + std::to_string(c.height) +
                                    " pixels cannot be made: " + c.refusal);
    ASSERT_EQ(texts.size(), boxes + (c.box ? 1 : 0));
    if (c.box) EXPECT_EQ(texts.back(), c.refusal);
  }
}

TEST_F(WindowResourcesTest, TheBudgetCountsFivePixelCopiesOfFourBytes) {
  EXPECT_TRUE(window_size_fits(kMaxWindowSide, 1));
  EXPECT_FALSE(window_size_fits(kMaxWindowSide + 1, 1));
  EXPECT_FALSE(window_size_fits(0, 5));
  EXPECT_FALSE(window_size_fits(5, -1));
  // 4 GiB / 20 bytes a pixel is 214748364 pixels; 16384 x 13107 is just within it.
  if (sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE) / 2 >= kWindowMemoryBudget)
    EXPECT_TRUE(window_size_fits(16384, 13107));
  EXPECT_FALSE(window_size_fits(16384, 13108));
}

TEST_F(WindowResourcesTest, AClosedWindowKeepsNeitherItsTitleNorMoreThanASmallShell) {
#ifdef VESK_OWN_ALLOCATOR
  GTEST_SKIP() << "the sanitizer's allocator keeps its own accounts";
#else
  const std::string title(1 << 20, 'T');
  // Warm-up: the threads' malloc arenas and the list's storage are made once.
  for (int i = 0; i < 20; ++i)
    close_graph_window(open_graph_window(16, 16, "w", 0, 0, false, false));
  const std::size_t threads = kThreadsWithoutWindows;
  ASSERT_TRUE(threads_back_to(threads));
  const std::int64_t before = heap_in_use();
  constexpr int kWindows = 200;
  for (int i = 0; i < kWindows; ++i) {
    const int id = open_graph_window(16, 16, title.c_str(), 0, 0, false, false);
    ASSERT_GE(id, 0);
    close_graph_window(id);
  }
  ASSERT_TRUE(threads_back_to(threads));
  const std::int64_t kept = (heap_in_use() - before) / kWindows;
  // A window object, its state and its thread's queue stay (a handle may still be used from
  // another thread); 1 kB is their bound, whatever the title.
  EXPECT_LT(kept, 1024) << "bytes kept per closed window";
#endif
}

TEST_F(WindowResourcesTest, TwoThousandWindowsGiveBackThreadsDescriptorsAndMemory) {
  for (int i = 0; i < 20; ++i)
    close_graph_window(open_graph_window(64, 48, "w", 0, 0, false, false));
  const std::size_t threads = kThreadsWithoutWindows;
  ASSERT_TRUE(threads_back_to(threads));
  const std::size_t fds = fd_count();
  const std::int64_t resident = resident_bytes();
  for (int i = 0; i < 2000; ++i) {
    const int id = open_graph_window(64, 48, "loop", i % 200, i % 100, i % 2 == 0, false);
    ASSERT_GE(id, 0) << i;
    draw_line(0, 0, 63, 47);
    close_graph_window(id);
  }
  EXPECT_TRUE(threads_back_to(threads)) << thread_count() << " threads, " << threads << " before";
  EXPECT_EQ(fd_count(), fds);
#ifndef VESK_OWN_ALLOCATOR  // a sanitizer's allocator holds freed memory back on purpose
  // 2,000 small window shells and the list, plus what the allocator keeps: 16 MB at most.
  EXPECT_LT(resident_bytes() - resident, std::int64_t{16} << 20);
#else
  (void)resident;
#endif
}

TEST_F(WindowResourcesTest, FiftyWindowsOpenAtOnceDrawAndClose) {
  const std::size_t threads = kThreadsWithoutWindows;
  ASSERT_TRUE(threads_back_to(threads));
  std::vector<int> ids;
  for (int i = 0; i < 50; ++i) {
    ids.push_back(open_graph_window(100, 80, "many", i * 5, i * 3, i % 3 == 0, i % 2 == 0));
    ASSERT_GE(ids.back(), 0);
  }
  EXPECT_GE(thread_count(), threads + 50);
  // Each window drawn on while every other one paints; the newest is current, so the others
  // are reached through their handles.
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 50; ++i) {
      desktop::Window* w = window_handle(ids[static_cast<std::size_t>(i)]);
      {
        const PageLock lock(*lookup_window(w));
        lock.drawing_page().bitmap().set(round, i, 0xFFFFFF);
      }
      w->invalidate(std::nullopt);
    }
    draw_line(0, round, 99, round);
  }
  for (int id : ids) close_graph_window(id);
  EXPECT_TRUE(threads_back_to(threads));
}

}  // namespace
}  // namespace vesk::test
