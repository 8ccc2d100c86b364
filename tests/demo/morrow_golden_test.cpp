// The Morrow window's picture, pixel for pixel: the demo's drawing on a headless window, its
// page and the screen painted from it, against the picture committed beside this test.
//
// A deliberate change to the picture rewrites the committed file: run this test once with
// VESK_UPDATE_GOLDEN=1 in the environment, look at tests/demo/golden/morrow.bmp, and commit it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/desktop/window.h"
#include "plot.h"
#include "support/graphics/library_fixture.h"
#include "support/pictures/bmp_reader.h"
#include "support/raster/pixel_compare.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

const std::string kGolden = std::string(VESK_SOURCE_DIR) + "/tests/demo/golden/morrow.bmp";
constexpr const char* kHowToUpdate =
    "\nIf the change to the picture is deliberate, run this test with VESK_UPDATE_GOLDEN=1 to "
    "rewrite tests/demo/golden/morrow.bmp, and commit it.";

bool updating() {
  const char* value = std::getenv("VESK_UPDATE_GOLDEN");
  return value != nullptr && std::string(value) == "1";
}

class MorrowGolden : public LibraryTest {};

TEST_F(MorrowGolden, PageAndScreenAreTheCommittedPicture) {
  // As the demo opens its window and draws.
  ASSERT_GE(open_graph_window(640, 480, "Morrow", 0, 0, false, true), 0);
  draw_morrow_plot();
  wait_painted();

  if (updating()) {
    ASSERT_TRUE(save_image(kGolden.c_str(), 0, 0, 639, 479, false, nullptr)) << kGolden;
  }
  const auto golden = read_bmp(kGolden);
  ASSERT_TRUE(golden) << kGolden << " is missing or not a 24-bit bitmap file." << kHowToUpdate;

  const WindowRecord& record = current();
  const raster::Bitmap& shown = page(record.shown_page).bitmap();
  EXPECT_EQ(pixel_differences(shown, golden->pixels), "") << "page" << kHowToUpdate;
  EXPECT_EQ(pixel_differences(record.window_handle->screen(), golden->pixels), "")
      << "screen" << kHowToUpdate;
}

}  // namespace
}  // namespace vesk::test
