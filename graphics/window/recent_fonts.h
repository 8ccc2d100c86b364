#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/raster/page.h"
#include "platform/text/font_cache.h"

namespace vesk {

// The fonts of the machine a window switched away from lately, each as its `Pages` pages held
// it: switching back moves them onto the pages again, so that a program drawing in a few fonts
// in turn pays no lookup, lock or reference count for a switch. A font pushed out past kFonts
// is let go (to the process's font cache when no page holds it). Under the window's page mutex.
template <std::size_t Pages>
class RecentFonts {
 public:
  static constexpr std::size_t kFonts = 4;
  using PageSet = std::array<std::optional<raster::Page>, Pages>;

  // Puts back on the pages the font a font cache gave out for this request, keeping the one
  // they held in its place; false when none kept is that font.
  bool bring_back(PageSet& pages, std::string_view family, int pixel_height, int style) {
    for (std::size_t i = 0; i < kFonts; ++i) {
      if (!text::FontCache::gave_out(kept_[i][0].typeface, family, pixel_height, style)) continue;
      for (std::size_t p = 0; p < Pages; ++p) {
        kept_[i][p] = pages[p]->select_font(std::move(kept_[i][p]));
      }
      std::rotate(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(i),
                  kept_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return true;
    }
    return false;
  }

  // Puts `font` on every page, keeping the font of the machine they held.
  void select(PageSet& pages, const raster::Font& font) {
    PerPage held;
    for (std::size_t p = 0; p < Pages; ++p) held[p] = pages[p]->select_font(font);
    if (!held[0].typeface) return;
    std::rotate(kept_.begin(), kept_.end() - 1, kept_.end());
    kept_[0] = std::move(held);  // the least recent goes
  }

  // Lets every font go: the pages are gone.
  void clear() { kept_ = {}; }

 private:
  using PerPage = std::array<raster::Font, Pages>;
  std::array<PerPage, kFonts> kept_{};  // the most recent first; an empty one has no typeface
};

}  // namespace vesk
