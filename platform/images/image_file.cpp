/*
 * Turns a path into either the size of a picture or its decoded pixels, with failures told in
 * words. Both entry points go through open_picture, which opens the source, picks a decoder by the
 * first bytes and has it read the header. decode_image then checks the size, cuts the wanted part
 * to the picture, lets the decoder fill a Canvas and moves the canvas's memory into the result.
 * The caller's size or image is assigned only once everything before it has succeeded.
 */
#include "platform/images/image_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>

#include "platform/images/canvas.h"
#include "platform/images/decoder.h"
#include "platform/images/source.h"

namespace vesk::images {
namespace {

constexpr std::string_view kDamaged =
    "not a BMP, PNG, JPEG or GIF picture, or its header is damaged";
constexpr std::string_view kEndsEarly = "the file ends before the picture does";

// The magic's characters are cast to unsigned because plain char may be signed: 0x89 would then
// compare as -119 against 137 and never match. A file shorter than the magic does not match.
bool starts_with(const std::vector<std::uint8_t>& head, std::string_view magic) {
  return head.size() >= magic.size() &&
         std::equal(magic.begin(), magic.end(), head.begin(),
                    [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
}

// Formats known by their first bytes but not read, named so that the refusal says which.
std::string_view other_format(const std::vector<std::uint8_t>& head) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the zero bytes inside these literals. As plain C strings they would end at
  // the first zero, and the icon magics below would be empty and match every file.
  if (starts_with(head, "II*\0"sv) || starts_with(head, "MM\0*"sv)) return "tiff";
  if (starts_with(head, "/* XPM */"sv)) return "xpm";
  // RIFF is a container for other kinds of data too, so the form name in bytes 8 to 11 decides,
  // which takes a head of at least 12 bytes.
  if (starts_with(head, "RIFF"sv) && head.size() >= 12 &&
      std::string_view(reinterpret_cast<const char*>(head.data()) + 8, 4) == "WEBP")
    return "webp";
  if (starts_with(head, "\0\0\1\0"sv) || starts_with(head, "\0\0\2\0"sv)) return "ico";
  if (starts_with(head, "qoif"sv)) return "qoi";
  return {};
}

// The decoder for the file's format, or null with the reason in `error`.
std::unique_ptr<Decoder> decoder_for(Source& source, const char* path, std::string& error) {
  using namespace std::string_view_literals;
  // Sixteen bytes cover the longest check made on them, the 12 for WebP.
  const std::vector<std::uint8_t>& head = source.head(16);
  // Tested before the formats, or a read error would be reported as an unknown kind of file.
  if (!source.failure().empty()) {
    error = std::string(path) + ": " + source.failure();
    return nullptr;
  }
  if (starts_with(head, "\x89PNG\r\n\x1a\n"sv)) return png_decoder(source);
  if (starts_with(head, "\xFF\xD8\xFF"sv)) return jpeg_decoder(source);
  if (starts_with(head, "GIF87a"sv) || starts_with(head, "GIF89a"sv)) return gif_decoder(source);
  if (starts_with(head, "BM"sv)) return bmp_decoder(source);
  const std::string_view other = other_format(head);
  error = std::string(path) + ": " +
          (other.empty() ? std::string(kDamaged)
                         : "pictures in " + std::string(other) +
                               " format are not read (only BMP, PNG, JPEG and GIF)");
  return nullptr;
}

// Why the decoder stopped, in words. While the header is read, a file that ends is a damaged
// header.
std::string reason(const Decoder& decoder, const Source& source, bool in_header) {
  // A failure of the source comes first, since the decoder's own complaint may be no more than its
  // consequence.
  if (!source.failure().empty()) return source.failure();
  switch (decoder.failure()) {
    case Failure::kDamagedHeader:
      return decoder.message().empty() ? std::string(kDamaged) : decoder.message();
    case Failure::kEndsEarly:
      return std::string(in_header ? kDamaged : kEndsEarly);
    case Failure::kCorrupt:
    case Failure::kNone:
      break;
  }
  // Also reached when a decoder stopped without setting a failure, hence the general text for an
  // empty message.
  return decoder.message().empty() ? std::string("the picture could not be decoded")
                                   : decoder.message();
}

// Opens the file and reads its header: the decoder positioned at the pixels, or null with the
// reason in `error`.
std::unique_ptr<Decoder> open_picture(const char* path, Source& source, ImageSize& size,
                                      std::string& error) {
  if (!source.open(path, error)) return nullptr;
  std::unique_ptr<Decoder> decoder = decoder_for(source, path, error);
  if (!decoder) return nullptr;
  if (!decoder->read_header(size)) {
    error = std::string(path) + ": " + reason(*decoder, source, true);
    return nullptr;
  }
  // A header can be well formed and still declare a zero width or height. Refusing it here lets
  // the callers count on at least one pixel.
  if (size.width < 1 || size.height < 1) {
    error = std::string(path) + ": the header declares no pixels";
    return nullptr;
  }
  return decoder;
}

}  // namespace

bool read_image_size(const char* path, ImageSize& size, std::string& error) {
  Source source;
  // A local size, because open_picture may fill it in and still refuse the picture.
  ImageSize read;
  if (!open_picture(path, source, read, error)) return false;
  size = read;
  return true;
}

bool decode_image(const char* path, SizeCheck fits, const PartChoice& keep, RgbaImage& image,
                  std::string& error, KeptLayout layout) {
  // Declared before the decoder, which holds a reference to it, so that it is destroyed after it.
  Source source;
  ImageSize size;
  const std::unique_ptr<Decoder> decoder = open_picture(path, source, size, error);
  if (!decoder) return false;
  if (!fits(size.width, size.height)) {
    error = std::string(path) + ": a picture of " + std::to_string(size.width) + " x " +
            std::to_string(size.height) + " pixels is larger than a window can be";
    return false;
  }
  PixelBox part = keep(size);
  // For a picture of 100 x 50, a box with left -10, top 20, right 130 and bottom 80 becomes 0, 20,
  // 100, 50.
  part = {std::clamp(part.left, 0, size.width), std::clamp(part.top, 0, size.height),
          std::clamp(part.right, 0, size.width), std::clamp(part.bottom, 0, size.height)};
  // An empty box may still span rows, and Canvas::keeps_row would accept those; all zeros keeps
  // none. The picture is decoded even so, which still finds a corrupt file.
  if (part.empty()) part = {};
  // Covers the canvas's memory as well as what the decoder allocates while it reads.
  try {
    Canvas canvas(size, part, layout, decoder->puts_every_pixel());
    if (!decoder->read_pixels(canvas)) {
      error = std::string(path) + ": " + reason(*decoder, source, false);
      return false;
    }
    // Nothing from here on can throw, so the image is never left half assigned.
    image.size = size;
    image.part = part;
    image.bytes = canvas.take();
    // Stored along with the bytes because RgbaImage::pixels() needs it to find the first pixel.
    image.reserve = layout.reserve;
  } catch (const std::bad_alloc&) {
    error = std::string(path) + ": " + std::strerror(ENOMEM);
    return false;
  }
  return true;
}

}  // namespace vesk::images
