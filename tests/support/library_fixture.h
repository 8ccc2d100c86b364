#pragma once

#include <gtest/gtest.h>

#include <string>

#include "graphics/window/window_list.h"
#include "graphics/window/window_record.h"
#include "platform/raster/bitmap.h"

namespace vesk::test {

// Library tests run on the headless backend and start each test with every window closed.
class LibraryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void TearDown() override;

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
