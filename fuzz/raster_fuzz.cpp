// Random drawing on a small page: pens (widths, dashes), brushes (solid, hatch, pattern),
// clips, origins and coordinates across the whole int range, texts, and blocks of pixels read
// from anywhere and combined back with each operation. Every pixel outside
// the clip is a guard: none may change. Writes outside the bitmap are the address
// sanitizer's to catch.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/raster/page.h"
#include "platform/raster/shapes.h"

namespace {

using namespace vesk::raster;

constexpr Pixel kGuard = 0x5A5A5A;

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Small values mostly, the extremes of int often.
  int coordinate() {
    switch (byte() % 8) {
      case 0:
        return INT32_MIN + byte() % 4;
      case 1:
        return INT32_MAX - byte() % 4;
      case 2: {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | byte();
        return static_cast<int>(v);
      }
      default:
        return static_cast<int>(byte()) - 100;
    }
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const int width = 1 + in.byte() % 48;
  const int height = 1 + in.byte() % 32;
  Page page;
  page.select_bitmap(Bitmap(width, height));
  page.bitmap().fill(kGuard);
  Rect drawable{0, 0, width, height};
  if (in.byte() % 2 == 1) {
    const Rect clip{in.coordinate(), in.coordinate(), in.coordinate(), in.coordinate()};
    page.set_clip(clip);
    drawable = drawable.intersected(clip);
  }
  page.set_origin({in.coordinate(), in.coordinate()});
  while (!in.empty()) {
    switch (in.byte() % 9) {
      case 0: {
        Pen pen;
        pen.width = in.byte() % 12;
        pen.color = 0x010203 * (in.byte() % 4);
        pen.dashes.count = in.byte() % 17;
        for (int i = 0; i < pen.dashes.count; ++i)
          pen.dashes.entries[static_cast<std::size_t>(i)] = in.coordinate();
        page.select_pen(pen);
        break;
      }
      case 1: {
        const int kind = in.byte() % 3;
        if (kind == 0) page.select_brush(Brush::solid(0x112233));
        if (kind == 1)
          page.select_brush(Brush::hatched(static_cast<Hatch>(in.byte() % 5), 0x445566));
        if (kind == 2) {
          std::array<std::uint8_t, 8> rows{};
          for (auto& r : rows) r = in.byte();
          page.select_brush(Brush::pattern(rows));
        }
        break;
      }
      case 2:
        page.move_to({in.coordinate(), in.coordinate()});
        break;
      case 3:
        page.line_to({in.coordinate(), in.coordinate()});
        break;
      case 4:
        page.fill_rect({in.coordinate(), in.coordinate(), in.coordinate(), in.coordinate()},
                       page.brush());
        break;
      case 5: {
        std::string text(in.byte() % 24, ' ');
        for (char& c : text) c = static_cast<char>(in.byte());
        page.set_text_align(in.byte());
        page.text_out({in.coordinate(), in.coordinate()}, text);
        break;
      }
      case 6:
        page.set_background_color(0x778899);
        page.set_text_color(0xAABBCC);
        break;
      case 7: {
        // Read into a buffer of exactly the block's size: a read or write past it is caught.
        const std::int64_t w = in.byte() % 70;
        const std::int64_t h = in.byte() % 50;
        std::vector<unsigned char> block(static_cast<std::size_t>(w * h * 4));
        get_block(page, {in.coordinate(), in.coordinate()}, w, h, block.data());
        put_block(page, {in.coordinate(), in.coordinate()}, w, h, block.data(),
                  static_cast<BlockOp>(in.byte() % 5));
        break;
      }
      case 8: {
        // A block of the input's own bytes.
        const std::int64_t w = 1 + in.byte() % 8;
        const std::int64_t h = 1 + in.byte() % 8;
        std::vector<unsigned char> block(static_cast<std::size_t>(w * h * 4));
        for (unsigned char& b : block) b = in.byte();
        put_block(page, {in.coordinate(), in.coordinate()}, w, h, block.data(),
                  static_cast<BlockOp>(in.byte() % 5));
        break;
      }
    }
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (!drawable.contains({x, y}) && page.bitmap().at(x, y) != kGuard) std::abort();
  return 0;
}
