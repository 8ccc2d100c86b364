/*
 * Drives the library's current window on the headless backend and reads back its record, pages and
 * screen. The accessors look the window up afresh on each call and dereference the result, so they
 * need a current window. WindowThreadHold parks that window's thread in a mouse handler through
 * two flags guarded by one mutex: the constructor sets holding and waits for held, and the
 * destructor clears holding to let the handler return.
 */
#include "support/graphics/library_fixture.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "graphics/window/page_lock.h"
#include "platform/desktop/headless/headless_backend.h"
#include "platform/desktop/messages.h"
#include "platform/desktop/window.h"
#include "vesk/graphics.h"

namespace vesk::test {

void LibraryTest::SetUpTestSuite() {
  ASSERT_NE(desktop::use_headless_backend(), nullptr);
}

void LibraryTest::TearDown() {
  close_graph_window(-2);
  // Read without a window, this clears the code the thread keeps of failures made without one,
  // so that the next test starts with none.
  get_last_error();
  if (!temp_dir_.empty()) std::filesystem::remove_all(temp_dir_);
}

WindowRecord& LibraryTest::current() {
  return *lookup_window(nullptr);
}

raster::Page& LibraryTest::page(int index) {
  return *current().page_dc[static_cast<std::size_t>(index)];
}

raster::Rect LibraryTest::region() {
  return current().window_handle->update_region();
}

void LibraryTest::wait_painted() {
  ASSERT_TRUE(current().window_handle->wait_until_painted(std::chrono::seconds(10)));
}

::testing::AssertionResult LibraryTest::screen_shows_page() {
  const raster::Bitmap& screen = current().window_handle->screen();
  const raster::Bitmap& shown = page(current().shown_page).bitmap();
  // Sizes must agree first, since the loops below read both bitmaps at the shown page's
  // coordinates.
  if (screen.width() != shown.width() || screen.height() != shown.height())
    return ::testing::AssertionFailure() << "the screen and the shown page differ in size";
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (screen.at(x, y) != shown.at(x, y))
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << ": screen "
                                             << screen.at(x, y) << ", page " << shown.at(x, y);
  return ::testing::AssertionSuccess();
}

std::string LibraryTest::temp_path(const std::string& name) {
  if (temp_dir_.empty()) {
    // mkdtemp replaces the X's in place, so the pattern must be a writable string. Later calls in
    // the same test reuse the folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "vesk-test-XXXXXX").string();
    temp_dir_ = ::mkdtemp(pattern.data());
  }
  return temp_dir_ + "/" + name;
}

namespace {

std::mutex hold_mutex;
std::condition_variable hold_cv;
bool holding = false;
bool held = false;

void hold_in_handler(int, int) {
  std::unique_lock lock(hold_mutex);
  held = true;
  hold_cv.notify_all();
  // Waiting releases the mutex, which lets the constructor see held and the destructor clear
  // holding.
  hold_cv.wait(lock, [] { return !holding; });
  held = false;
}

}  // namespace

WindowThreadHold::WindowThreadHold() {
  WindowRecord& record = *lookup_window(nullptr);
  {
    std::lock_guard lock(hold_mutex);
    holding = true;
  }
  {
    std::lock_guard input_lock(record.input_lock->mutex);
    record.click_callback[0] = hold_in_handler;
  }
  // Sent only once holding is set and the handler installed; otherwise the move could pass without
  // stopping the thread.
  desktop::headless_backend()->inject(record.window_handle, desktop::WM_MOUSEMOVE, 0,
                                      desktop::make_point_param(1, 1));
  std::unique_lock lock(hold_mutex);
  // Testing the flag means a notification sent before this wait began is not missed.
  hold_cv.wait(lock, [] { return held; });
}

WindowThreadHold::~WindowThreadHold() {
  std::lock_guard lock(hold_mutex);
  holding = false;
  hold_cv.notify_all();
}

int count_pixels(const raster::Bitmap& b, raster::Rect r, raster::Pixel color) {
  int n = 0;
  // Clipping first keeps the loops on the bitmap, so parts of the rectangle outside it add
  // nothing.
  r = r.intersected(b.bounds());
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += b.at(x, y) == color;
  return n;
}

}  // namespace vesk::test
