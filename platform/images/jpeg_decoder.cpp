// JPEG through libjpeg-turbo. Every scan's data is decoded, so that a corrupt or cut file is
// refused, but only the rows and columns kept go through the inverse transform and the colour
// conversion.
// jpeglib.h needs size_t and FILE first, and jerror.h the configuration jpeglib.h brings.
#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <array>
#include <csetjmp>
#include <vector>

#include "platform/images/decoder.h"

namespace vesk::images {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

// The decoder's warnings that mean damaged data, which it would otherwise paper over.
bool means_corrupt(int code) {
  switch (code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
      return true;
    default:
      return false;
  }
}

class JpegDecoder final : public Decoder {
 public:
  explicit JpegDecoder(Source& source) : source_(source), buffer_(kChunk) {
    info_.err = jpeg_std_error(&errors_.pub);
    errors_.pub.error_exit = &on_error;
    errors_.pub.emit_message = &on_message;
    errors_.self = this;
    // Creating can fail too (no memory): the decoder then refuses every call.
    if (setjmp(errors_.jump)) return;
    jpeg_create_decompress(&info_);
    created_ = true;
    input_.pub.init_source = [](j_decompress_ptr) {};
    input_.pub.fill_input_buffer = &on_fill;
    input_.pub.skip_input_data = &on_skip;
    input_.pub.resync_to_restart = &jpeg_resync_to_restart;
    input_.pub.term_source = [](j_decompress_ptr) {};
    input_.pub.bytes_in_buffer = 0;
    input_.pub.next_input_byte = nullptr;
    input_.self = this;
    info_.src = &input_.pub;
  }
  ~JpegDecoder() override {
    if (created_) jpeg_destroy_decompress(&info_);
  }
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;

  bool read_header(ImageSize& size) override {
    if (!created_) return fail(Failure::kCorrupt, text_.data());
    if (!guarded_header()) return fail_from_libjpeg(Failure::kDamagedHeader);
    size = {static_cast<int>(info_.image_width), static_cast<int>(info_.image_height)};
    return true;
  }

  bool read_pixels(Canvas& canvas) override {
    row_.assign(static_cast<std::size_t>(info_.image_width) * 4 + 64, 0);
    if (!guarded_pixels(canvas)) return fail_from_libjpeg(Failure::kCorrupt);
    return true;
  }

 private:
  struct Errors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    JpegDecoder* self;
  };
  struct Input {
    jpeg_source_mgr pub;
    JpegDecoder* self;
  };

  static void on_error(j_common_ptr info) {
    auto* errors = reinterpret_cast<Errors*>(info->err);
    (*info->err->format_message)(info, errors->self->text_.data());
    std::longjmp(errors->jump, 1);
  }
  static void on_message(j_common_ptr info, int level) {
    if (level < 0 && means_corrupt(info->err->msg_code)) on_error(info);
  }
  static boolean on_fill(j_decompress_ptr info) {
    JpegDecoder* self = reinterpret_cast<Input*>(info->src)->self;
    const std::size_t got = self->source_.read_some(self->buffer_.data(), self->buffer_.size());
    if (got == 0) ERREXIT(info, JERR_INPUT_EOF);
    info->src->next_input_byte = self->buffer_.data();
    info->src->bytes_in_buffer = got;
    return TRUE;
  }
  static void on_skip(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* src = info->src;
    const auto n = static_cast<std::size_t>(count);
    if (n <= src->bytes_in_buffer) {
      src->next_input_byte += n;
      src->bytes_in_buffer -= n;
      return;
    }
    JpegDecoder* self = reinterpret_cast<Input*>(src)->self;
    const std::uint64_t beyond = n - src->bytes_in_buffer;
    src->bytes_in_buffer = 0;
    // A file that ends within the skipped bytes fails at the next read.
    self->source_.skip(beyond);
  }

  bool fail_from_libjpeg(Failure kind) {
    if (source_.ended()) return fail(Failure::kEndsEarly);
    return fail(kind, kind == Failure::kDamagedHeader ? std::string() : std::string(text_.data()));
  }

  // libjpeg leaves these two by longjmp on an error: nothing in their frames has a destructor.
  bool guarded_header() {
    if (setjmp(errors_.jump)) return false;
    if (jpeg_read_header(&info_, TRUE) != JPEG_HEADER_OK) return false;
    return true;
  }

  bool guarded_pixels(Canvas& canvas) {
    if (setjmp(errors_.jump)) return false;
    const bool cmyk = info_.jpeg_color_space == JCS_CMYK || info_.jpeg_color_space == JCS_YCCK;
    info_.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info_);
    const PixelBox& part = canvas.part();
    const JDIMENSION height = info_.output_height;
    // Columns: the kept ones, with a margin so that the smoothing of subsampled colour at the
    // cut sees real neighbours. libjpeg moves the start to a block boundary.
    JDIMENSION left = static_cast<JDIMENSION>(std::max(part.left - 16, 0));
    JDIMENSION width = std::min<JDIMENSION>(static_cast<JDIMENSION>(part.right + 16) - left,
                                            info_.output_width - left);
    if (part.empty()) left = 0, width = 1;
    jpeg_crop_scanline(&info_, &left, &width);
    // Rows: the kept ones are decoded; the others are only skipped over, which still reads
    // and checks their data. The last row is always read, so that the decoder reads to the
    // end of the scan rather than taking the rest as read.
    const JDIMENSION first = part.empty() ? height - 1 : static_cast<JDIMENSION>(part.top);
    const JDIMENSION end = part.empty() ? height : static_cast<JDIMENSION>(part.bottom);
    if (first > 0) jpeg_skip_scanlines(&info_, first);
    JSAMPROW row = row_.data();
    // Whole rows of colour go straight into the canvas, without a copy.
    const bool direct = !cmyk && left == 0 && width == info_.output_width;
    while (info_.output_scanline < end) {
      const auto y = static_cast<int>(info_.output_scanline);
      JSAMPROW into = direct ? canvas.whole_row(y) : nullptr;
      if (into != nullptr) {
        jpeg_read_scanlines(&info_, &into, 1);
        canvas.row_written(y);
        continue;
      }
      jpeg_read_scanlines(&info_, &row, 1);
      if (cmyk) to_rgba(row_.data(), width);
      canvas.put(y, static_cast<int>(left), 1, static_cast<int>(width), row_.data());
    }
    if (info_.output_scanline + 1 < height)
      jpeg_skip_scanlines(&info_, height - 1 - info_.output_scanline);
    if (info_.output_scanline < height) jpeg_read_scanlines(&info_, &row, 1);
    jpeg_finish_decompress(&info_);
    return true;
  }

  // CMYK as Adobe's programs write it (inverted) when the file says so, else as stored.
  void to_rgba(std::uint8_t* pixels, JDIMENSION count) const {
    const bool inverted = info_.saw_Adobe_marker != 0;
    for (JDIMENSION i = 0; i < count; ++i, pixels += 4) {
      const unsigned k = inverted ? pixels[3] : 255u - pixels[3];
      for (int c = 0; c < 3; ++c) {
        const unsigned v = inverted ? pixels[c] : 255u - pixels[c];
        pixels[c] = static_cast<std::uint8_t>((v * k + 127) / 255);
      }
      pixels[3] = 255;
    }
  }

  Source& source_;
  std::vector<JOCTET> buffer_;
  jpeg_decompress_struct info_{};
  Errors errors_{};
  Input input_{};
  std::vector<std::uint8_t> row_;
  std::array<char, JMSG_LENGTH_MAX> text_{};
  bool created_ = false;
};

}  // namespace

std::unique_ptr<Decoder> jpeg_decoder(Source& source) {
  return std::make_unique<JpegDecoder>(source);
}

}  // namespace vesk::images
