// Every call from any thread: threads opening, drawing into, selecting and closing windows at
// once, a window closed while another thread draws, saves or prints, click handlers drawing
// while the program draws; and whose window each thread's calls reach. The loops are long
// enough for the address and thread sanitizers (CI runs this file under both) to see a record
// used after it was freed, or two threads writing one field unlocked.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "graphics/window/window_list.h"
#include "platform/desktop/headless/headless_backend.h"
#include "platform/desktop/messages.h"
#include "platform/printing/printing.h"
#include "support/eventually.h"
#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 60s;

// A colour of its own for each thread: RGB values kept out of the palette by the ignored bit 24.
Color thread_color(int thread) {
  return COLOR_RGB(40 + 50 * thread, 200 - 30 * thread, 7 * thread) | 0x1000000;
}

// What get_pixel gives for a pixel drawn in `color`.
Color pixel_of(Color color) {
  return color & 0xFFFFFF;
}

class AnyThreadTest : public LibraryTest {};

// Each thread opens two windows of its own, draws into both in its colour, selects between
// them, checks that what it reads back is its own drawing, and closes them, over and over: the
// window list grows and shrinks under all of them at once.
TEST_F(AnyThreadTest, FourThreadsOpenDrawSelectAndCloseWindowsOfTheirOwn) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 250;
  std::array<std::atomic<int>, kThreads> wrong{};
  std::array<std::atomic<int>, kThreads> refused{};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &wrong, &refused] {
      const Color mine = thread_color(t);
      for (int round = 0; round < kRounds; ++round) {
        const int first = open_graph_window(48, 32, "first", 0, 0, false, false);
        const int second = open_graph_window(40, 24, "second", 0, 0, round % 2 == 0, false);
        if (first < 0 || second < 0) {
          ++refused[static_cast<std::size_t>(t)];
          continue;
        }
        if (get_current_window() != second) ++wrong[static_cast<std::size_t>(t)];
        set_draw_color(mine);
        draw_line(0, 3, 39, 3);
        select_fill(1, mine);
        fill_bar(2, 6, 12, 12);
        draw_text_at(0, 14, "x");
        if (!select_window(first) || get_current_window() != first) {
          ++wrong[static_cast<std::size_t>(t)];
        }
        set_draw_color(mine);
        draw_line(0, 5, 47, 5);
        put_pixel(20, 20, mine);
        if (get_pixel(30, 5) != pixel_of(mine) || get_pixel(20, 20) != pixel_of(mine) ||
            get_window_width() != 48) {
          ++wrong[static_cast<std::size_t>(t)];
        }
        select_window(second);
        if (get_pixel(5, 3) != pixel_of(mine) || get_window_width() != 40)
          ++wrong[static_cast<std::size_t>(t)];
        close_graph_window(-1);
        if (get_current_window() != kNoCurrentWindow) ++wrong[static_cast<std::size_t>(t)];
        close_graph_window(first);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << "thread " << t << " reached another window";
    EXPECT_EQ(refused[static_cast<std::size_t>(t)], 0) << "thread " << t;
  }
}

// A thread that never opened or selected a window draws into the process's current window while
// the program replaces that window again and again (the new one first, so that there always is
// one): a call whose window is closed meanwhile finishes without touching the freed pages.
TEST_F(AnyThreadTest, AThreadDrawsWhileTheProgramClosesAndReopensTheWindow) {
  int id = open_graph_window(64, 48, "drawn", 0, 0, false, false);
  ASSERT_GE(id, 0);
  std::atomic<bool> stop{false};
  std::atomic<int> calls{0};
  std::thread drawer([&] {
    for (int i = 0; !stop; ++i) {
      set_draw_color(i % 16);
      draw_line(0, i % 48, 63, 47 - i % 48);
      select_fill(i % 12, (i + 3) % 16);
      fill_bar(i % 20, 4, i % 20 + 10, 30);
      draw_text_at(2, 2, "abc");
      set_line_style(i % 4, 0, 1 + i % 3);
      set_view_area(i % 5, 0, 64, 48, i % 2);
      put_pixel(i % 64, 40, 14);
      (void)get_pixel(3, 3);
      ++calls;
    }
  });
  for (int round = 0; round < 200; ++round) {
    const int next = open_graph_window(64, 48, "drawn", 0, 0, round % 3 == 0, false);
    ASSERT_GE(next, 0);
    close_graph_window(id);
    id = next;
    // Some rounds wait for the drawer, so that it is inside a call when the window goes.
    if (round % 10 == 0) {
      const int seen = calls;
      ASSERT_TRUE(eventually([&] { return calls > seen; }, kPatience, 0ms));
    }
  }
  stop = true;
  drawer.join();
  // The drawer reached the windows: the last one has its drawing.
  EXPECT_GT(calls, 0);
  EXPECT_EQ(get_current_window(), id);
}

// Saves and prints name their window by its handle; the program closes it and opens another at
// any moment meanwhile. Each save and print either writes the window it found or fails saying
// the window was closed: never a freed record, never a half-written file.
TEST_F(AnyThreadTest, SavingAndPrintingWhileAnotherThreadCloses) {
  int id = open_graph_window(32, 24, "saved", 0, 0, false, false);
  ASSERT_GE(id, 0);
  std::atomic<desktop::Window*> handle{window_handle(id)};
  std::atomic<bool> stop{false};
  std::atomic<int> saved{0};
  std::atomic<int> found_closed{0};
  std::atomic<int> other_failures{0};
  const std::string bmp = temp_path("window.bmp");
  const std::string pdf = temp_path("window.pdf");
  std::thread exporter([&] {
    for (int i = 0; !stop; ++i) {
      auto* window = reinterpret_cast<WindowHandle>(handle.load());
      bool done = false;
      if (i % 8 == 7) {
        printing::PrintAnswer answer;
        answer.kind = printing::PrintAnswer::Kind::pdf_file;
        answer.name = pdf;
        answer.dpi_x = answer.dpi_y = 72;
        desktop::headless_backend()->queue_print_answer(answer);
        done = print_picture(nullptr, 1.0, 0.5, 0.5, 0, 0, INT_MAX, INT_MAX, false, window);
      } else {
        done = save_image(bmp.c_str(), 0, 0, INT_MAX, INT_MAX, i % 2 == 0, window);
      }
      if (done) {
        ++saved;
      } else if (std::strstr(get_error_text(), "closed") != nullptr) {
        ++found_closed;
      } else {
        ++other_failures;
        ADD_FAILURE() << get_error_text();
      }
    }
  });
  for (int round = 0; round < 150; ++round) {
    const int next = open_graph_window(32, 24, "saved", 0, 0, false, false);
    ASSERT_GE(next, 0);
    // Half the rounds close the window while the exporter still names it.
    if (round % 2 == 0) handle = window_handle(next);
    close_graph_window(id);
    handle = window_handle(next);
    id = next;
    if (round % 10 == 0) {
      const int seen = saved + found_closed;
      ASSERT_TRUE(eventually([&] { return saved + found_closed > seen; }, kPatience, 0ms));
    }
  }
  stop = true;
  exporter.join();
  EXPECT_GT(saved, 0);
  EXPECT_EQ(other_failures, 0);
  // The last file written is a whole picture of a window: 32 x 24 pixels.
  EXPECT_GT(std::filesystem::file_size(bmp), 32u * 24u * 3u);
}

std::atomic<int> handler_calls{0};

void draw_at_the_click(int x, int y) {
  // Draws into its own window, the current window of the window's thread, in colours of its
  // own, while the program changes the same window's colours.
  set_draw_color(12);
  draw_line(x, 0, x, 3);
  put_pixel(x, 4, COLOR_RGB(1, 2, 3) | 0x1000000);
  select_fill(2, 9);
  fill_bar(x, 40, x + 2, 44);
  (void)y;
  ++handler_calls;
}

// A click handler draws on the window's thread while the program draws into the same window:
// the drawing state they share (colours, fill, pen) is changed under the window's lock.
TEST_F(AnyThreadTest, AClickHandlerDrawsWhileTheProgramDraws) {
  handler_calls = 0;
  open_graph_window(100, 50, "clicked", 0, 0, false, false);
  desktop::Window* window = current().window_handle;
  set_click_handler(CLICK_MOVE, draw_at_the_click);
  constexpr int kMoves = 300;
  std::thread mover([window] {
    for (int i = 0; i < kMoves; ++i)
      desktop::headless_backend()->inject(window, desktop::WM_MOUSEMOVE, 0,
                                          desktop::make_point_param(i % 90, 20));
  });
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  for (int i = 0; handler_calls < kMoves; ++i) {
    set_draw_color(i % 16);
    select_fill(i % 12, 14);
    draw_line(0, 10 + i % 20, 99, 10 + i % 20);
    fill_bar(0, 32, 99, 36);
    set_line_style(i % 4, 0, 1);
    if (std::chrono::steady_clock::now() > deadline) {
      mover.join();
      FAIL() << "the handler was called " << handler_calls << " times for " << kMoves << " moves";
    }
  }
  mover.join();
  set_click_handler(CLICK_MOVE, nullptr);
  for (int x = 0; x < 90; ++x) EXPECT_EQ(get_pixel(x, 4), COLOR_RGB(1, 2, 3)) << x;
}

// Which window a thread's calls reach: the one it last opened or selected; with none, the one
// the process last opened or selected, whichever thread did so.
TEST_F(AnyThreadTest, AThreadWithoutAChoiceFollowsTheProcessWindow) {
  const int a = open_graph_window(20, 20, "a", 0, 0, false, false);
  const auto in_a_new_thread = [](auto call) {
    std::thread thread(call);
    thread.join();
  };
  int seen = -1;
  in_a_new_thread([&] {
    seen = get_current_window();
    put_pixel(1, 1, 10);
  });
  EXPECT_EQ(seen, a);
  EXPECT_EQ(get_pixel(1, 1), 0x80FF80);  // palette entry 10

  const int b = open_graph_window(30, 30, "b", 0, 0, false, false);
  // Another thread selects a: the process's current window, and that thread's own.
  in_a_new_thread([&] {
    EXPECT_TRUE(select_window(a));
    seen = get_current_window();
  });
  EXPECT_EQ(seen, a);
  EXPECT_EQ(get_current_window(), b) << "this thread's own choice stays";
  in_a_new_thread([&] {
    seen = get_current_window();
    put_pixel(2, 2, 12);
  });
  EXPECT_EQ(seen, a);
  EXPECT_EQ(get_pixel(2, 2), 0) << "the follower drew into this thread's window";
  select_window(a);
  EXPECT_EQ(get_pixel(2, 2), 0x8080FF);  // palette entry 12
}

// Threads that each open a window never reach each other's: each keeps its own however the
// process's current window moves.
TEST_F(AnyThreadTest, ThreadsWithWindowsOfTheirOwnNeverDrawIntoEachOthers) {
  const int mine = open_graph_window(20, 20, "mine", 0, 0, false, false);
  std::atomic<int> theirs{-1};
  std::atomic<bool> opened{false};
  std::atomic<bool> drawn{false};
  std::thread other([&] {
    theirs = open_graph_window(20, 20, "theirs", 0, 0, false, false);
    opened = true;
    ASSERT_TRUE(eventually([&] { return drawn.load(); }, kPatience));
    EXPECT_EQ(get_current_window(), theirs.load());
    EXPECT_EQ(get_pixel(5, 5), 0);
    put_pixel(6, 6, 11);
    close_graph_window(-1);
  });
  ASSERT_TRUE(eventually([&] { return opened.load(); }, kPatience));
  EXPECT_EQ(get_current_window(), mine);
  put_pixel(5, 5, 14);
  drawn = true;
  other.join();
  EXPECT_EQ(get_pixel(5, 5), 0x00FFFF);  // palette entry 14
  EXPECT_EQ(get_pixel(6, 6), 0);
}

std::atomic<int> own_window_seen{-1};

void mark_own_window(int, int) {
  own_window_seen = get_current_window();
  put_pixel(3, 3, 13);
}

// A click handler's calls reach the handler's own window, whichever window the program drew in
// last.
TEST_F(AnyThreadTest, AClickHandlerDrawsIntoItsOwnWindowByDefault) {
  const int clicked = open_graph_window(20, 20, "clicked", 0, 0, false, false);
  set_click_handler(CLICK_LEFT_DOWN, mark_own_window);
  desktop::Window* window = current().window_handle;
  const int other = open_graph_window(20, 20, "other", 0, 0, false, false);
  own_window_seen = -1;
  desktop::headless_backend()->inject(window, desktop::WM_LBUTTONDOWN, 0,
                                      desktop::make_point_param(1, 1));
  ASSERT_TRUE(eventually([] { return own_window_seen >= 0; }, kPatience));
  EXPECT_EQ(own_window_seen, clicked);
  EXPECT_EQ(get_current_window(), other);
  EXPECT_EQ(get_pixel(3, 3), 0);
  select_window(clicked);
  EXPECT_TRUE(eventually([] { return get_pixel(3, 3) != 0; }, kPatience));
  EXPECT_EQ(get_pixel(3, 3), 0xFF80FF);  // palette entry 13
}

std::array<std::atomic<int>, 2> crossing_windows{};
std::atomic<int> crossing_arrived{0};
std::atomic<int> crossing_done{0};

// Waits (boundedly) until both handlers are inside, then closes the other window: each window's
// thread then waits for the other's.
template <int Other>
void close_the_other_window(int, int) {
  ++crossing_arrived;
  eventually([] { return crossing_arrived >= 2; }, kPatience, 0ms);
  close_graph_window(crossing_windows[Other]);
  ++crossing_done;
}

// Two click handlers close each other's windows at the same moment: each window's thread waits
// for the other to handle the close, and answers the other's close meanwhile.
TEST_F(AnyThreadTest, ClickHandlersClosingEachOthersWindowsDoNotWaitForEachOtherForEver) {
  crossing_arrived = 0;
  crossing_done = 0;
  crossing_windows[0] = open_graph_window(20, 20, "first", 0, 0, false, false);
  set_click_handler(CLICK_LEFT_DOWN, close_the_other_window<1>);
  desktop::Window* first = current().window_handle;
  crossing_windows[1] = open_graph_window(20, 20, "second", 0, 0, false, false);
  set_click_handler(CLICK_LEFT_DOWN, close_the_other_window<0>);
  desktop::Window* second = current().window_handle;
  for (desktop::Window* window : {first, second})
    desktop::headless_backend()->inject(window, desktop::WM_LBUTTONDOWN, 0,
                                        desktop::make_point_param(1, 1));
  ASSERT_TRUE(eventually([] { return crossing_done == 2; }, kPatience))
      << crossing_done << " of the two closes ended";
  EXPECT_EQ(window_handle(crossing_windows[0]), nullptr);
  EXPECT_EQ(window_handle(crossing_windows[1]), nullptr);
}

using AnyThreadDeathTest = AnyThreadTest;

// After another thread closes this thread's window, this thread has no current window: its
// calls act as the calls of a program that closed it itself.
TEST_F(AnyThreadDeathTest, AWindowClosedByAnotherThreadLeavesNoCurrentWindow) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const int id = open_graph_window(20, 20, "closed elsewhere", 0, 0, false, false);
        // The second bar asks for the whole window between two paints, so that the quick way
        // of the drawing calls is open when the window goes.
        fill_bar(0, 0, 19, 19);
        fill_bar(0, 0, 19, 19);
        std::thread([id] { close_graph_window(id); }).join();
        if (get_current_window() != kNoCurrentWindow || get_last_error() != 0) std::_Exit(3);
        draw_line(0, 0, 1, 1);
        std::_Exit(4);  // not reached
      },
      ::testing::ExitedWithCode(1), "no current window");
}

}  // namespace
}  // namespace vesk::test
