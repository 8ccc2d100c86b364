#include <memory>
#include <string>

#include "platform/images/decoder.h"

namespace vesk::images {

// The web build has no libpng, libjpeg or giflib: pictures in their formats are refused with
// the reason, as a damaged file would be; BMP is read by the library's own decoder.
namespace {

class Unavailable final : public Decoder {
 public:
  explicit Unavailable(const char* format) : format_(format) {}
  bool read_header(ImageSize&) override {
    return fail(Failure::kCorrupt, std::string(format_) + " pictures are not read here (only BMP)");
  }
  bool read_pixels(Canvas&) override { return false; }

 private:
  const char* format_;
};

}  // namespace

std::unique_ptr<Decoder> png_decoder(Source&) {
  return std::make_unique<Unavailable>("PNG");
}
std::unique_ptr<Decoder> jpeg_decoder(Source&) {
  return std::make_unique<Unavailable>("JPEG");
}
std::unique_ptr<Decoder> gif_decoder(Source&) {
  return std::make_unique<Unavailable>("GIF");
}

}  // namespace vesk::images
