#pragma once

// Internal: one decoder per format, each reading from a Source front to back.

#include <memory>
#include <string>

#include "platform/images/canvas.h"
#include "platform/images/image_file.h"
#include "platform/images/source.h"

namespace vesk::images {

// What ends a decoder's reading, for the caller to put into words.
enum class Failure {
  kNone,
  kDamagedHeader,  // the header cannot be read, or says something impossible
  kEndsEarly,      // the file ends before the picture does
  kCorrupt,        // the decoder's own message says what
};

class Decoder {
 public:
  virtual ~Decoder() = default;
  // Reads the header up to the picture's size. False with failure() set when it fails.
  virtual bool read_header(ImageSize& size) = 0;
  // After read_header: decodes every pixel into the canvas and reads up to the picture's end.
  virtual bool read_pixels(Canvas& canvas) = 0;
  // After read_header: whether read_pixels puts every pixel of the picture (a GIF's frame may
  // cover part of its screen, a run-length BMP may leave pixels out).
  virtual bool puts_every_pixel() const { return true; }

  Failure failure() const { return failure_; }
  const std::string& message() const { return message_; }

 protected:
  bool fail(Failure failure, std::string message = {}) {
    failure_ = failure;
    message_ = std::move(message);
    return false;
  }

 private:
  Failure failure_ = Failure::kNone;
  std::string message_;
};

std::unique_ptr<Decoder> png_decoder(Source& source);
std::unique_ptr<Decoder> jpeg_decoder(Source& source);
std::unique_ptr<Decoder> gif_decoder(Source& source);
std::unique_ptr<Decoder> bmp_decoder(Source& source);

}  // namespace vesk::images
