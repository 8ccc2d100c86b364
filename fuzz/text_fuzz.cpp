// Arbitrary UTF-8 (mixed directions, marks, emoji sequences, malformed bytes) shaped and drawn
// in fonts of the machine, at a few sizes, alignments and places, clipped. The string's box
// matches its width, and every pixel outside the box and the clip is a guard: none may change.
// Reads outside glyphs or the bitmap are the address sanitizer's to catch.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/raster/page.h"
#include "platform/text/machine_font.h"

namespace {

using namespace vesk;
using raster::Pixel;

constexpr Pixel kGuard = 0x5A5A5A;

// Fonts stay open across inputs, as a program's do, so that their caches see many strings.
std::shared_ptr<text::MachineFont> font(int which, int height) {
  static std::map<std::pair<int, int>, std::shared_ptr<text::MachineFont>> fonts;
  auto& slot = fonts[{which, height}];
  if (!slot) {
    static const char* const kFamilies[] = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"};
    std::string reason;
    slot = text::MachineFont::open(kFamilies[which], height, text::kRegular, reason);
    if (!slot) std::abort();  // the fonts every machine of the project has
  }
  return slot;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  static const int kHeights[] = {1, 7, 16, 33, 64};
  const int family = data[0] % 3;
  const int height = kHeights[data[1] % 5];
  const int x = static_cast<int>(data[2] % 64) - 32;
  const int align = data[3];
  const std::string_view utf8(reinterpret_cast<const char*>(data + 4), size - 4);
  std::shared_ptr<text::MachineFont> typeface = font(family, height);

  raster::Page page(48, 40);
  page.bitmap().fill(kGuard);
  page.select_font(raster::Font{nullptr, 0, 1, typeface});
  page.set_text_color(0xFFFFFF);
  page.set_background_color(0x000000);
  page.set_text_align((align & 1 ? raster::kAlignCenter : 0) |
                      (align & 2 ? raster::kAlignBaseline : 0));
  const raster::Rect clip{2, 3, 40, 36};
  if (align & 4) page.set_clip(clip);
  const std::int64_t width = page.text_width(utf8, raster::TextEncoding::utf8);
  if (width < 0) std::abort();
  const raster::Rect box = page.text_out({x, 20}, utf8, raster::TextEncoding::utf8);
  if (box.right - box.left > width) std::abort();
  for (int py = 0; py < 40; ++py) {
    for (int px = 0; px < 48; ++px) {
      const bool inside = box.contains({px, py}) && (!(align & 4) || clip.contains({px, py}));
      if (!inside && page.bitmap().at(px, py) != kGuard) std::abort();
    }
  }
  return 0;
}
