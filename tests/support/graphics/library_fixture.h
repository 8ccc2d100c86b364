#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "graphics/window/window_list.h"
#include "graphics/window/window_record.h"
#include "platform/desktop/headless/headless_backend.h"
#include "platform/raster/bitmap.h"
#include "support/eventually.h"

namespace vesk::test {

// Library tests run on the headless backend and start each test with every window closed.
class LibraryTest : public ::testing::Test {
 protected:
  // How long a test waits for what another thread does: long enough never to run out on a
  // working system, there so that a fault fails rather than hangs.
  static constexpr std::chrono::seconds kPatience{20};

  static void SetUpTestSuite();
  void TearDown() override;

  // The backend the tests run on: its dialogs, message boxes and injected input.
  static desktop::HeadlessBackend& headless() { return *desktop::headless_backend(); }
  // Waits until `condition` holds; false when it did not within `timeout`.
  static bool eventually(const std::function<bool()>& condition,
                         std::chrono::milliseconds timeout = kPatience,
                         std::chrono::milliseconds interval = std::chrono::milliseconds(5)) {
    return test::eventually(condition, timeout, interval);
  }

  // The current window's record and its pages.
  static WindowRecord& current();
  static raster::Page& page(int index);
  // What the current window has been asked to repaint and has not painted yet.
  static raster::Rect region();
  // Waits until the current window has painted everything asked for.
  static void wait_painted();
  // Whether the current window's screen holds exactly its shown page; else the first pixel
  // that differs.
  static ::testing::AssertionResult screen_shows_page();
  // A file name in a fresh temporary folder of this test.
  std::string temp_path(const std::string& name);

 private:
  std::string temp_dir_;
};

// Holds the current window's thread inside a mouse handler while it lives, so that what the
// drawing calls ask of the window (its update region) can be read before any paint takes it.
class WindowThreadHold {
 public:
  WindowThreadHold();
  ~WindowThreadHold();
  WindowThreadHold(const WindowThreadHold&) = delete;
  WindowThreadHold& operator=(const WindowThreadHold&) = delete;
};

// Counts pixels of `color` in a rectangle of a bitmap.
int count_pixels(const raster::Bitmap& b, raster::Rect r, raster::Pixel color);

}  // namespace vesk::test
