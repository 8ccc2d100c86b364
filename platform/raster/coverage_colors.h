#pragma once

#include <array>

#include "platform/raster/color.h"

namespace vesk::raster {

// The pixel of every coverage value 0 to 255 between a background and an ink colour: each
// channel background + (ink - background) * coverage / 255, rounded. Text blends a whole box
// with one look-up a pixel. Made again only when the colours change.
class CoverageColors {
 public:
  const std::array<Pixel, 256>& use(Pixel ink, Pixel background);

 private:
  bool made_ = false;
  Pixel ink_ = 0;
  Pixel background_ = 0;
  std::array<Pixel, 256> pixels_{};
};

}  // namespace vesk::raster
