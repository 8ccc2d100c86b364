#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/raster/bitmap.h"

namespace vesk::raster {
namespace {

bool all_black(const Bitmap& b) {
  return std::all_of(b.data(), b.data() + static_cast<std::ptrdiff_t>(b.width()) * b.height(),
                     [](Pixel p) { return p == 0; });
}

// New pixels are black without being written, whether the memory is fresh from the system or
// was just given back by a bitmap drawn white: small bitmaps come from the heap, large ones
// straight from the kernel.
TEST(Bitmap, NewBitmapsAreBlackInFreshAndReusedMemory) {
  for (const auto& [w, h] : {std::pair{1, 1}, {17, 3}, {640, 480}, {2000, 1500}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    for (int round = 0; round < 3; ++round) {
      Bitmap b(w, h);
      ASSERT_EQ(b.width(), w);
      ASSERT_EQ(b.height(), h);
      EXPECT_TRUE(all_black(b)) << "round " << round;
      b.fill(0xFFFFFF);
    }
  }
}

TEST(Bitmap, SizesBelowOneAreEmpty) {
  for (const auto [w, h] :
       {std::pair{0, 5}, std::pair{5, 0}, std::pair{-3, 4}, std::pair{INT_MIN, INT_MIN}}) {
    const Bitmap b(w, h);
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(b.width(), 0);
    EXPECT_EQ(b.height(), 0);
  }
  const Bitmap b(3, 2);
  EXPECT_EQ(b.bounds(), (Rect{0, 0, 3, 2}));
  EXPECT_EQ(b.at(2, 1), 0u);  // new pixels are black
}

TEST(Bitmap, FillSetsEveryPixel) {
  Bitmap b(5, 3);
  b.fill(0x123456);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(b.at(x, y), 0x123456u);
}

TEST(Bitmap, CopiesHoldTheirOwnPixels) {
  Bitmap a(4, 3);
  a.set(1, 2, 0x123456);
  Bitmap b = a;
  EXPECT_EQ(b.at(1, 2), 0x123456u);
  b.set(1, 2, 0x654321);
  EXPECT_EQ(a.at(1, 2), 0x123456u);
}

}  // namespace
}  // namespace vesk::raster
