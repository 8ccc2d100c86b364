// The first frame of a GIF through giflib, line by line, on a screen of the size the header
// declares: pixels outside the frame, and those of the transparent index, stay transparent.
// Reading stops after the first frame's data; the frames after it are not read.
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/images/decoder.h"

namespace vesk::images {
namespace {

// Owns the giflib handle but only borrows the source. read_header must have succeeded before
// read_pixels runs, since the latter uses gif_ without checking it.
class GifDecoder final : public Decoder {
 public:
  explicit GifDecoder(Source& source) : source_(source) {}
  ~GifDecoder() override {
    if (gif_ != nullptr) DGifCloseFile(gif_, nullptr);
  }
  // A copy would close the same handle twice, and giflib would still call back into the original
  // object through the pointer given to DGifOpen.
  GifDecoder(const GifDecoder&) = delete;
  GifDecoder& operator=(const GifDecoder&) = delete;

  bool read_header(ImageSize& size) override {
    int error = 0;
    // giflib keeps `this` as UserData, where on_read finds it. Opening already calls on_read, for
    // the signature and the screen descriptor.
    gif_ = DGifOpen(this, &on_read, &error);
    if (gif_ == nullptr) return fail_from_giflib(error, Failure::kDamagedHeader);
    size = {gif_->SWidth, gif_->SHeight};
    return true;
  }

  // False makes a block-layout Canvas fill itself with transparent pixels first, which the parts
  // outside the frame rely on.
  bool puts_every_pixel() const override { return false; }

  bool read_pixels(Canvas& canvas) override {
    // -1 stands for no transparent index. A later graphic control block replaces what an earlier
    // one set.
    int transparent = -1;
    for (;;) {
      GifRecordType type = UNDEFINED_RECORD_TYPE;
      if (DGifGetRecordType(gif_, &type) == GIF_ERROR) return fail_from_giflib(gif_->Error);
      if (type == IMAGE_DESC_RECORD_TYPE) break;
      if (type == TERMINATE_RECORD_TYPE) return fail(Failure::kCorrupt, "the GIF holds no frame");
      if (type != EXTENSION_RECORD_TYPE) return fail(Failure::kCorrupt, "the GIF is damaged");
      int code = 0;
      GifByteType* block = nullptr;
      // The first byte of a block is its length, so the data starts at block[1]: a block of 4, 1,
      // 10, 0, 5 makes index 5 transparent, and with flags 0 instead of 1 there is none.
      if (DGifGetExtension(gif_, &code, &block) == GIF_ERROR) return fail_from_giflib(gif_->Error);
      // The graphic control block before the frame names its transparent index.
      if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4)
        transparent = (block[1] & 1) != 0 ? block[4] : -1;
      // The remaining sub-blocks must be read up to the null that ends them before the next record
      // type can be asked for.
      while (block != nullptr)
        if (DGifGetExtensionNext(gif_, &block) == GIF_ERROR) return fail_from_giflib(gif_->Error);
    }
    if (DGifGetImageDesc(gif_) == GIF_ERROR) return fail_from_giflib(gif_->Error);
    return read_frame(canvas, transparent);
  }

 private:
  static int on_read(GifFileType* gif, GifByteType* into, int count) {
    auto* self = static_cast<GifDecoder*>(gif->UserData);
    return static_cast<int>(self->source_.read(into, static_cast<std::size_t>(std::max(count, 0))));
  }

  // A file that ran out is reported as such, whatever error giflib made of it. A damaged header
  // gets no message, so that the caller's general wording is used.
  bool fail_from_giflib(int error, Failure kind = Failure::kCorrupt) {
    if (source_.ended()) return fail(Failure::kEndsEarly);
    const char* text = GifErrorString(error);
    return fail(kind, kind == Failure::kDamagedHeader ? std::string()
                                                      : std::string(text ? text : "GIF error"));
  }

  bool read_frame(Canvas& canvas, int transparent) {
    const GifImageDesc& frame = gif_->Image;
    // The frame's own table takes precedence over the one shared by the whole file.
    const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif_->SColorMap;
    if (colours == nullptr) return fail(Failure::kCorrupt, "the GIF has no colour table");
    // Indices past the table's end are black.
    std::array<std::array<std::uint8_t, 4>, 256> palette{};
    // All 256 entries are filled, so any one-byte index from the line can be looked up without a
    // range check.
    for (int i = 0; i < 256; ++i) {
      palette[i] = {0, 0, 0, 255};
      if (i < colours->ColorCount) {
        const GifColorType& c = colours->Colors[i];
        palette[i] = {c.Red, c.Green, c.Blue, 255};
      }
    }
    if (transparent >= 0) palette[transparent][3] = 0;
    const int width = frame.Width;
    const int height = frame.Height;
    if (width <= 0 || height <= 0) return true;
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * 4);
    // Interlaced rows come every 8th from 0, every 8th from 4, every 4th from 2, every 2nd
    // from 1.
    constexpr int kStart[] = {0, 4, 2, 1};
    // For a frame of 10 rows the passes give 0 8, then 4, then 2 6, then 1 3 5 7 9: each row once.
    constexpr int kStep[] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      const int start = frame.Interlace ? kStart[pass] : 0;
      const int step = frame.Interlace ? kStep[pass] : 1;
      for (int row = start; row < height; row += step) {
        // Even a row that is not kept has to be decoded, because the rows form one compressed
        // stream and the next one follows from it.
        if (DGifGetLine(gif_, line.data(), width) == GIF_ERROR)
          return fail_from_giflib(gif_->Error);
        const int y = frame.Top + row;
        if (!canvas.keeps_row(y)) continue;
        for (int x = 0; x < width; ++x)
          std::copy_n(palette[line[static_cast<std::size_t>(x)]].data(), 4, &rgba[x * 4]);
        // Columns past the screen's right edge are cut: a frame 100 wide at column 30 of a screen
        // 120 wide puts 90 pixels. A frame wholly beyond the edge gives a count of zero or less,
        // which the canvas ignores.
        canvas.put(y, frame.Left, 1, std::min(width, gif_->SWidth - frame.Left), rgba.data());
      }
    }
    return true;
  }

  Source& source_;
  GifFileType* gif_ = nullptr;
};

}  // namespace

std::unique_ptr<Decoder> gif_decoder(Source& source) {
  return std::make_unique<GifDecoder>(source);
}

}  // namespace vesk::images
