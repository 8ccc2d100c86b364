// BMP read here: a header, an optional colour table or channel masks, then rows bottom-up (or
// top-down), plain or run-length encoded. Plain rows are found by their offset, so only the
// kept ones are read; the file's length is checked to hold them all.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/images/decoder.h"

namespace vesk::images {
namespace {

// Shared by the many header checks through damaged(), so they all report the same text.
constexpr std::string_view kDamaged = "the BMP header is damaged";

// Each byte is widened to 32 bits before it is shifted, so le32 can move a high half of 0xFFFF up
// by 16 without touching a sign bit.
std::uint32_t le16(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8;
}
std::uint32_t le32(const std::uint8_t* p) {
  return le16(p) | le16(p + 2) << 16;
}

// The values are the numbers stored in the file's compression field, which is cast to nothing and
// compared directly; read_pixels turns away the ones not listed.
enum Compression : std::uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitFields = 3,
  kAlphaBitFields = 6
};

// One channel of a pixel value, under its mask, scaled to 0..255.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  // For the mask 0x03E0 shift is 5 and top is 31. A zero mask returns early, because its count of
  // trailing zeros, 32, is no valid shift for a 32-bit value.
  std::uint64_t top = 0;  // the largest value under the mask
  explicit Channel(std::uint32_t m = 0) : mask(m) {
    if (mask == 0) return;
    shift = std::countr_zero(mask);
    top = mask >> shift;
  }
  std::uint8_t operator()(std::uint32_t value) const {
    if (mask == 0) return 0;
    // Adding half of top before dividing rounds to the nearest value: with top 31, 16 gives (4080
    // + 15) / 31 = 132 and 31 gives 255. The test above keeps an absent channel from dividing by
    // zero.
    return static_cast<std::uint8_t>((((value & mask) >> shift) * 255 + top / 2) / top);
  }
};

// read_header must succeed before read_pixels: it leaves the source just past the masks and colour
// table, and fills the fields that both row readers depend on. The source is only read forwards,
// so every later position is reached by a skip from the current one.
class BmpDecoder final : public Decoder {
 public:
  explicit BmpDecoder(Source& source) : source_(source) {}

  bool read_header(ImageSize& size) override {
    // The 14-byte file header and the first four bytes of the next header, which give that
    // header's own size.
    std::array<std::uint8_t, 18> start{};
    if (!source_.read_exact(start.data(), start.size())) return fail(Failure::kEndsEarly);
    pixels_at_ = le32(&start[10]);
    const std::uint32_t header_size = le32(&start[14]);
    constexpr std::uint32_t kSizes[] = {12, 16, 40, 52, 56, 64, 108, 124};
    if (std::find(std::begin(kSizes), std::end(kSizes), header_size) == std::end(kSizes) ||
        14 + std::uint64_t{header_size} > source_.size() || pixels_at_ > source_.size())
      return damaged();
    std::array<std::uint8_t, 124> h{};
    // Reading starts at h + 4 because the size field is already consumed, so indexes into h equal
    // offsets in the header. Whatever a short header lacks stays zero: a 16-byte one gets
    // compression kRgb and a colour count of 0.
    if (!source_.read_exact(h.data() + 4, header_size - 4)) return fail(Failure::kEndsEarly);
    std::int64_t height = 0;
    std::uint32_t colours = 0;
    // The 12-byte header has unsigned 16-bit sides, so it can never be top-down; the others have
    // signed 32-bit ones.
    if (header_size == 12) {
      width_ = le16(&h[4]);
      height = le16(&h[6]);
      bits_ = le16(&h[10]);
    } else {
      width_ = static_cast<std::int32_t>(le32(&h[4]));
      height = static_cast<std::int32_t>(le32(&h[8]));
      bits_ = le16(&h[14]);
      compression_ = le32(&h[16]);
      colours = le32(&h[32]);
    }
    top_down_ = height < 0;
    // Held in 64 bits, so negating the lowest 32-bit height, -2147483648, does not overflow.
    height_ = top_down_ ? -height : height;
    if (bits_ != 1 && bits_ != 4 && bits_ != 8 && bits_ != 16 && bits_ != 24 && bits_ != 32)
      return damaged();
    if (header_size == 64 && compression_ >= kBitFields) return damaged();  // OS/2's own codes
    // The order matters: masks that follow the header come before the colour table, and both move
    // the source on.
    if (!read_masks(header_size, h)) return false;
    if (bits_ <= 8 && !read_colours(header_size == 12 ? 3 : 4, colours)) return false;
    // Pixels may not begin inside the headers or tables; this also keeps the unsigned subtraction
    // in read_pixels from wrapping.
    if (pixels_at_ < source_.position()) return damaged();
    // A height of 2147483648 is possible after the negation and would not fit an int, so it is cut
    // to the largest one.
    size = {static_cast<int>(std::min<std::int64_t>(width_, 0x7FFFFFFF)),
            static_cast<int>(std::min<std::int64_t>(height_, 0x7FFFFFFF))};
    return true;
  }

  bool read_pixels(Canvas& canvas) override {
    const bool rle = compression_ == kRle8 || compression_ == kRle4;
    const bool masked = compression_ == kBitFields || compression_ == kAlphaBitFields;
    // Run-length codes go with exactly one depth each, and masks only with 16 or 32 bits.
    if (!(compression_ == kRgb || (compression_ == kRle8 && bits_ == 8) ||
          (compression_ == kRle4 && bits_ == 4) || (masked && (bits_ == 16 || bits_ == 32))))
      return fail(Failure::kCorrupt, "BMP pixels stored with compression " +
                                         std::to_string(compression_) + " are not read");
    // read_runs counts its rows from the bottom only.
    if (rle && top_down_)
      return fail(Failure::kCorrupt, "a top-down BMP cannot be run-length encoded");
    if (!source_.skip(pixels_at_ - source_.position())) return fail(Failure::kEndsEarly);
    return rle ? read_runs(canvas) : read_rows(canvas);
  }

 private:
  bool damaged() { return fail(Failure::kDamagedHeader, std::string(kDamaged)); }

  bool read_masks(std::uint32_t header_size, const std::array<std::uint8_t, 124>& h) {
    std::array<std::uint32_t, 4> masks{};
    // Without masks in the file, 16 bits mean five per channel. The zero fourth mask makes pixel()
    // write an alpha of 255.
    if (bits_ == 16) masks = {0x7C00, 0x03E0, 0x001F, 0};
    if (bits_ == 32) masks = {0xFF0000, 0x00FF00, 0x0000FF, 0};
    if (compression_ == kBitFields || compression_ == kAlphaBitFields) {
      const int count = compression_ == kAlphaBitFields ? 4 : 3;
      // Headers of 52 bytes and more hold the masks themselves, from offset 40; the alpha mask
      // needs 56, so a 52-byte header leaves it 0. Shorter headers are followed by three or four
      // masks in the file.
      if (header_size >= 52) {
        for (int i = 0; i < 4; ++i)
          masks[i] =
              header_size >= 40u + 4u * static_cast<unsigned>(i + 1) ? le32(&h[40 + 4 * i]) : 0;
      } else {
        std::array<std::uint8_t, 16> m{};
        if (!source_.read_exact(m.data(), 4 * count)) return fail(Failure::kEndsEarly);
        for (int i = 0; i < 4; ++i) masks[i] = i < count ? le32(&m[4 * i]) : 0;
      }
    }
    for (int i = 0; i < 4; ++i) channels_[i] = Channel(masks[i]);
    return true;
  }

  bool read_colours(int entry_size, std::uint32_t count) {
    // A count of 0 stands for the full table: 16 entries at 4 bits.
    if (count == 0) count = 1u << bits_;
    if (count > 256) return damaged();
    std::vector<std::uint8_t> table(static_cast<std::size_t>(count) * entry_size);
    if (!source_.read_exact(table.data(), table.size())) return fail(Failure::kEndsEarly);
    // An index past a short table then finds opaque black.
    for (auto& entry : palette_) entry = {0, 0, 0, 255};
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint8_t* e = &table[i * entry_size];
      // The file stores blue, green, red; the palette keeps red first.
      palette_[i] = {e[2], e[1], e[0], 255};
    }
    return true;
  }

  // Rows stored plainly: each row's place is known, so rows not kept are passed over.
  bool read_rows(Canvas& canvas) {
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, so (120 + 31) / 32 * 4 = 16
    // bytes.
    const std::int64_t stride = (width_ * bits_ + 31) / 32 * 4;
    if (source_.position() + stride * height_ > source_.size()) return fail(Failure::kEndsEarly);
    const PixelBox& part = canvas.part();
    // Only the bytes touching the kept columns are read. At 4 bits, columns 3 to 5 give first_byte
    // 1 and end_byte 3, so two bytes.
    const std::int64_t first_byte = std::int64_t{part.left} * bits_ / 8;
    const std::int64_t end_byte = (std::int64_t{part.right} * bits_ + 7) / 8;
    std::vector<std::uint8_t> row(
        static_cast<std::size_t>(std::max<std::int64_t>(end_byte - first_byte, 0)));
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(part.width()) * 4);
    const std::uint64_t start = source_.position();
    for (std::int64_t r = 0; r < height_; ++r) {
      // Rows are visited in file order, whichever way up the picture is, so the skips below go
      // forwards.
      const auto y = static_cast<int>(top_down_ ? r : height_ - 1 - r);
      if (!canvas.keeps_row(y)) continue;
      const std::uint64_t at = start + static_cast<std::uint64_t>(r * stride + first_byte);
      if (!source_.skip(at - source_.position()) || !source_.read_exact(row.data(), row.size()))
        return fail(Failure::kEndsEarly);
      for (int x = part.left; x < part.right; ++x)
        pixel(row.data(), first_byte, x, &rgba[static_cast<std::size_t>(x - part.left) * 4]);
      canvas.put(y, part.left, 1, part.width(), rgba.data());
    }
    return true;
  }

  // Pixel x of a row whose bytes from `first_byte` on are in `row`.
  void pixel(const std::uint8_t* row, std::int64_t first_byte, std::int64_t x,
             std::uint8_t* out) const {
    const std::int64_t bit = x * bits_;
    const std::uint8_t* at = row + (bit / 8 - first_byte);
    switch (bits_) {
      case 1:
      case 4:
      case 8: {
        // The leftmost pixel is in the highest bits: at 4 bits, x = 3 starts at bit 12, so the
        // shift is 8 - 4 - 4 = 0 and the low half is taken.
        const unsigned index = *at >> (8 - bits_ - bit % 8) & ((1u << bits_) - 1);
        std::memcpy(out, palette_[index].data(), 4);
        return;
      }
      case 24:
        out[0] = at[2];
        out[1] = at[1];
        out[2] = at[0];
        out[3] = 255;
        return;
      default: {
        const std::uint32_t v = bits_ == 16 ? le16(at) : le32(at);
        out[0] = channels_[0](v);
        out[1] = channels_[1](v);
        out[2] = channels_[2](v);
        out[3] = channels_[3].mask != 0 ? channels_[3](v) : 255;
      }
    }
  }

  // Run-length encoded rows, bottom-up: pixels that no run sets stay transparent.
  bool read_runs(Canvas& canvas) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * 4, 0);
    std::int64_t x = 0;
    std::int64_t r = 0;  // row in file order
    const auto flush = [&] {
      // The row is blanked after it is handed over, so the next one starts transparent.
      if (r < height_) canvas.put_row(static_cast<int>(height_ - 1 - r), rgba.data());
      std::fill(rgba.begin(), rgba.end(), 0);
    };
    const auto set = [&](unsigned index) {
      if (x < width_ && r < height_)
        std::memcpy(&rgba[static_cast<std::size_t>(x) * 4], palette_[index & 0xFF].data(), 4);
      // x moves on even past the right edge: surplus pixels are dropped and do not wrap into the
      // next row.
      ++x;
    };
    std::array<std::uint8_t, 256> bytes{};
    while (r < height_) {
      std::array<std::uint8_t, 2> pair{};
      if (!source_.read_exact(pair.data(), 2)) return fail(Failure::kEndsEarly);
      if (pair[0] > 0) {  // a run of pair[0] pixels
        // At 4 bits a run alternates two colours, the high half first: the byte 0x12 gives 1, 2,
        // 1, 2.
        for (unsigned i = 0; i < pair[0]; ++i)
          set(bits_ == 8 ? pair[1] : (i % 2 == 0 ? pair[1] >> 4 : pair[1] & 0xF));
      } else if (pair[1] == 0) {  // end of the row
        flush();
        ++r;
        x = 0;
      } else if (pair[1] == 1) {  // end of the picture
        flush();
        return true;
      } else if (pair[1] == 2) {  // a move right and up
        std::array<std::uint8_t, 2> move{};
        if (!source_.read_exact(move.data(), 2)) return fail(Failure::kEndsEarly);
        // Each row passed is handed over as far as it was filled; x is kept, as the move is
        // relative to the current column.
        for (int i = 0; i < move[1]; ++i, ++r) flush();
        x += move[0];
      } else {  // pair[1] pixels as they are, padded to two bytes
        const unsigned count = pair[1];
        const unsigned size = bits_ == 8 ? count : (count + 1) / 2;
        // Five 4-bit pixels take 3 bytes, read as 4. The largest count, 255 at 8 bits, needs 256,
        // the size of the buffer.
        if (!source_.read_exact(bytes.data(), (size + 1) & ~1u)) return fail(Failure::kEndsEarly);
        for (unsigned i = 0; i < count; ++i)
          set(bits_ == 8 ? bytes[i] : (i % 2 == 0 ? bytes[i / 2] >> 4 : bytes[i / 2] & 0xF));
      }
    }
    return true;
  }

  // Held by reference, so the source must outlive the decoder.
  Source& source_;
  std::uint32_t pixels_at_ = 0;
  std::int64_t width_ = 0;
  std::int64_t height_ = 0;
  bool top_down_ = false;
  std::uint32_t bits_ = 0;
  std::uint32_t compression_ = kRgb;
  // Red, green, blue, alpha; used for 16 and 32 bits only.
  std::array<Channel, 4> channels_;
  std::array<std::array<std::uint8_t, 4>, 256> palette_{};
};

}  // namespace

std::unique_ptr<Decoder> bmp_decoder(Source& source) {
  return std::make_unique<BmpDecoder>(source);
}

}  // namespace vesk::images
