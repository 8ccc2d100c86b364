#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/raster/typeface.h"

namespace vesk::text {

// Fonts (open_font.h) that nobody draws with now, kept so that asking again for a family,
// height and style gives back a font whose faces are open and whose strings and glyphs are laid
// out and rendered already, instead of opening and filling a new one.
//
// A font given out is its holders' alone: a typeface keeps caches that only the one lock of
// its holders may guard (a window's page mutex). When the last holder lets it go it comes back
// here, whatever the thread, and the next request for it takes it; two windows drawing in the
// same font at once each have one of their own. At most kIdleFonts wait here: past that the one
// let go longest ago is closed. Fonts in use are not counted; they live as long as their
// holders. Every call is safe from any thread.
class FontCache {
 public:
  static constexpr std::size_t kIdleFonts = 16;

  FontCache();

  // The cache the library's windows share. Never destroyed: fonts come back to it from any
  // thread until the process ends.
  static FontCache& process();

  // A font of the family as open_font finds it: one waiting here when there is one, else a new
  // one. Null, with why in `reason`, when none can be opened.
  std::shared_ptr<raster::Typeface> open(std::string_view family, int pixel_height, int style,
                                         std::string& reason);

  // Whether `font` is one a cache gave out for this request (and its holders still hold).
  static bool gave_out(const std::shared_ptr<raster::Typeface>& font, std::string_view family,
                       int pixel_height, int style);

  struct Counts {
    std::size_t idle = 0;      // waiting here
    std::size_t in_use = 0;    // given out and not back yet
    std::uint64_t opened = 0;  // new fonts opened, ever
    std::uint64_t reused = 0;  // requests answered by a font waiting here, ever
  };
  Counts counts() const;

 private:
  struct State;
  struct GiveBack;
  std::shared_ptr<State> state_;  // shared with the fonts given out, which come back to it
};

}  // namespace vesk::text
