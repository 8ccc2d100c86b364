// PNG through libpng, row by row: interlaced pictures pass by pass, each pixel put where it
// belongs, so that no picture-sized buffer is ever needed.
#include <png.h>

#include <csetjmp>
#include <vector>

#include "platform/images/decoder.h"

namespace vesk::images {
namespace {

class PngDecoder final : public Decoder {
 public:
  explicit PngDecoder(Source& source) : source_(source) {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &on_error, &on_warning);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
    if (png_ != nullptr) png_set_read_fn(png_, this, &on_read);
  }
  ~PngDecoder() override { png_destroy_read_struct(&png_, &info_, nullptr); }
  PngDecoder(const PngDecoder&) = delete;
  PngDecoder& operator=(const PngDecoder&) = delete;

  bool read_header(ImageSize& size) override {
    if (info_ == nullptr) return fail(Failure::kCorrupt, "out of memory");
    // Any size a header can hold is read; the caller decides what fits.
    png_set_user_limits(png_, 0x7FFFFFFF, 0x7FFFFFFF);
    if (!guarded_header()) return fail_from_libpng(Failure::kDamagedHeader);
    size = {static_cast<int>(png_get_image_width(png_, info_)),
            static_cast<int>(png_get_image_height(png_, info_))};
    return true;
  }

  bool read_pixels(Canvas& canvas) override {
    // Room for a row before any transformation: up to 8 bytes a pixel.
    row_.assign(static_cast<std::size_t>(png_get_image_width(png_, info_)) * 8 + 8, 0);
    if (!guarded_pixels(canvas)) return fail_from_libpng(Failure::kCorrupt);
    return true;
  }

 private:
  static void on_error(png_structp png, png_const_charp message) {
    auto* self = static_cast<PngDecoder*>(png_get_error_ptr(png));
    self->message_ = message;
    png_longjmp(png, 1);
  }
  static void on_warning(png_structp, png_const_charp) {}
  static void on_read(png_structp png, png_bytep data, std::size_t length) {
    auto* self = static_cast<PngDecoder*>(png_get_io_ptr(png));
    if (!self->source_.read_exact(data, length)) png_error(png, "read failed");
  }

  bool fail_from_libpng(Failure kind) {
    if (source_.ended()) return fail(Failure::kEndsEarly);
    return fail(kind, kind == Failure::kDamagedHeader ? std::string() : message_);
  }

  // libpng leaves these two by longjmp on an error: nothing in their frames has a destructor.
  bool guarded_header() {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_read_info(png_, info_);
    return true;
  }

  bool guarded_pixels(Canvas& canvas) {
    if (setjmp(png_jmpbuf(png_))) return false;
    // Every kind of pixel becomes 8-bit red, green, blue, and alpha where the picture has any
    // (the canvas makes pixels without it opaque as it stores them: no pass of libpng's).
    const png_byte type = png_get_color_type(png_, info_);
    png_set_expand(png_);
    png_set_scale_16(png_);
    if ((type & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png_);
    png_read_update_info(png_, info_);
    const bool rgba = png_get_channels(png_, info_) == 4;
    const png_uint_32 width = png_get_image_width(png_, info_);
    const png_uint_32 height = png_get_image_height(png_, info_);
    const bool interlaced = png_get_interlace_type(png_, info_) == PNG_INTERLACE_ADAM7;
    for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
      const png_uint_32 rows = interlaced ? PNG_PASS_ROWS(height, pass) : height;
      const png_uint_32 columns = interlaced ? PNG_PASS_COLS(width, pass) : width;
      if (rows == 0 || columns == 0) continue;  // libpng skips an empty pass too
      const int step = interlaced ? 1 << PNG_PASS_COL_SHIFT(pass) : 1;
      const int first_column = interlaced ? static_cast<int>(PNG_PASS_START_COL(pass)) : 0;
      for (png_uint_32 r = 0; r < rows; ++r) {
        const auto y = static_cast<int>(interlaced ? PNG_ROW_FROM_PASS_ROW(r, pass) : r);
        // Whole rows with alpha go straight into the canvas, without a copy.
        png_bytep into = rgba && !interlaced ? canvas.whole_row(y) : nullptr;
        if (into != nullptr) {
          png_read_row(png_, into, nullptr);
          canvas.row_written(y);
          continue;
        }
        png_read_row(png_, row_.data(), nullptr);
        if (rgba)
          canvas.put(y, first_column, step, static_cast<int>(columns), row_.data());
        else
          canvas.put_rgb(y, first_column, step, static_cast<int>(columns), row_.data());
      }
    }
    // Up to the end chunk, each chunk checked: the picture is whole only with it.
    png_read_end(png_, nullptr);
    return true;
  }

  Source& source_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  std::vector<png_byte> row_;
  std::string message_;
};

}  // namespace

std::unique_ptr<Decoder> png_decoder(Source& source) {
  return std::make_unique<PngDecoder>(source);
}

}  // namespace vesk::images
