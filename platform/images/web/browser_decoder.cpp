// PNG, JPEG and GIF in a web page, decoded by the browser (browser_decoder.js): the header is
// read here, so that a damaged one is refused as the other decoders refuse it; the pixels come
// from the browser's own decoders on the page's main thread while this thread waits.
#ifdef __EMSCRIPTEN__

#include <emscripten/threading.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/images/decoder.h"

extern "C" {
// Main thread, called without waiting: decodes `length` bytes at `bytes` and fills `result`
// (see DecodeResult), then wakes its first word.
void vesk_browser_decode(const std::uint8_t* bytes, int length, std::int32_t* result);
}

namespace vesk::images {
namespace {

// What the page's script gives back. state: 0 while it decodes, 1 decoded, -1 not a picture it
// can decode, -2 no browser (under node).
struct DecodeResult {
  std::int32_t state = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t pixels = 0;  // malloc'ed RGBA rows, not premultiplied; the caller frees them
};

enum class Format { png, jpeg, gif };

const char* format_name(Format format) {
  switch (format) {
    case Format::png:
      return "PNG";
    case Format::jpeg:
      return "JPEG";
    case Format::gif:
      return "GIF";
  }
  return "";
}

std::uint32_t big_endian(const std::uint8_t* p, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | p[i];
  return value;
}

class BrowserDecoder final : public Decoder {
 public:
  BrowserDecoder(Source& source, Format format) : source_(source), format_(format) {}

  bool read_header(ImageSize& size) override {
    if (!read_all()) return false;
    if (!header_size(size)) return fail(Failure::kDamagedHeader);
    size_ = size;
    return true;
  }

  bool read_pixels(Canvas& canvas) override {
    if (format_ == Format::jpeg) keep_orientation();
    auto* result = new DecodeResult;
    vesk_browser_decode(bytes_.data(), static_cast<int>(bytes_.size()), &result->state);
    // The browser decodes in its own time; a bound keeps a page that never answers from hanging
    // the program forever.
    constexpr double kBoundMs = 120000;
    const double start = emscripten_get_now();
    while (__atomic_load_n(&result->state, __ATOMIC_SEQ_CST) == 0) {
      const double left = kBoundMs - (emscripten_get_now() - start);
      if (left <= 0) {
        // Left to the page, which may still write into it.
        return fail(Failure::kCorrupt, "the browser did not decode the picture");
      }
      emscripten_futex_wait(&result->state, 0, left);
    }
    const DecodeResult got = *result;
    delete result;
    auto* pixels = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(got.pixels));
    if (got.state == -2) {
      return fail(Failure::kCorrupt,
                  std::string(format_name(format_)) + " pictures are not read here (only BMP)");
    }
    if (got.state != 1) {
      if (!has_end()) return fail(Failure::kEndsEarly);
      return fail(Failure::kCorrupt, "the browser could not decode the picture");
    }
    if (got.width != size_.width || got.height != size_.height) {
      std::free(pixels);
      return fail(Failure::kCorrupt, "the picture's size is not the one its header declares");
    }
    for (int y = 0; y < size_.height; ++y) {
      if (canvas.keeps_row(y))
        canvas.put_row(y, pixels + static_cast<std::size_t>(y) * size_.width * 4);
    }
    std::free(pixels);
    return true;
  }

 private:
  // The whole file: the browser decodes from bytes in memory.
  bool read_all() {
    std::array<std::uint8_t, 64 * 1024> chunk{};
    for (;;) {
      const std::size_t got = source_.read_some(chunk.data(), chunk.size());
      if (got == 0) break;
      bytes_.insert(bytes_.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    }
    if (!source_.failure().empty()) return fail(Failure::kCorrupt, source_.failure());
    return true;
  }

  bool header_size(ImageSize& size) const {
    const std::uint8_t* p = bytes_.data();
    const std::size_t n = bytes_.size();
    switch (format_) {
      case Format::png:
        // The signature, then the IHDR chunk: its length (13), its type, width and height.
        if (n < 33 || big_endian(p + 8, 4) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0)
          return false;
        size = {static_cast<int>(big_endian(p + 16, 4)), static_cast<int>(big_endian(p + 20, 4))};
        return size.width > 0 && size.height > 0 && big_endian(p + 16, 4) <= 0x7FFFFFFF &&
               big_endian(p + 20, 4) <= 0x7FFFFFFF;
      case Format::gif:
        // The logical screen the frames are placed on.
        if (n < 13) return false;
        size = {p[6] | (p[7] << 8), p[8] | (p[9] << 8)};
        return true;
      case Format::jpeg:
        // Markers up to the first start of frame, which holds the height and width.
        for (std::size_t at = 2; at + 4 <= n;) {
          if (p[at] != 0xFF) return false;
          const std::uint8_t marker = p[at + 1];
          if (marker == 0xFF) {
            ++at;
            continue;
          }
          const std::size_t length = big_endian(p + at + 2, 2);
          const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                             marker != 0xCC;
          if (frame) {
            if (at + 9 > n) return false;
            size = {static_cast<int>(big_endian(p + at + 7, 2)),
                    static_cast<int>(big_endian(p + at + 5, 2))};
            return true;
          }
          if (marker == 0xD9 || marker == 0xDA || length < 2) return false;
          at += 2 + length;
        }
        return false;
    }
    return false;
  }

  // A JPEG's orientation tag says "as stored", so that the browser, which would turn the
  // picture by it, draws it as stored, as the other decoders do.
  void keep_orientation() {
    std::uint8_t* p = bytes_.data();
    const std::size_t n = bytes_.size();
    for (std::size_t at = 2; at + 4 <= n && p[at] == 0xFF;) {
      const std::uint8_t marker = p[at + 1];
      const std::size_t length = big_endian(p + at + 2, 2);
      if (marker == 0xDA || marker == 0xD9 || length < 2 || at + 2 + length > n) return;
      if (marker == 0xE1 && length >= 16 && std::memcmp(p + at + 4, "Exif\0\0", 6) == 0) {
        std::uint8_t* tiff = p + at + 10;
        const std::size_t size = length - 8;
        const bool little = tiff[0] == 'I';
        auto read = [&](std::size_t offset, int bytes) {
          std::uint32_t value = 0;
          for (int i = 0; i < bytes; ++i) {
            const std::uint32_t byte = tiff[offset + (little ? i : bytes - 1 - i)];
            value |= byte << (8 * i);
          }
          return value;
        };
        const std::size_t ifd = read(4, 4);
        if (ifd + 2 > size) return;
        const std::size_t entries = read(ifd, 2);
        for (std::size_t i = 0; i < entries && ifd + 2 + i * 12 + 12 <= size; ++i) {
          const std::size_t entry = ifd + 2 + i * 12;
          if (read(entry, 2) == 0x0112) {
            tiff[entry + 8] = little ? 1 : 0;
            tiff[entry + 9] = little ? 0 : 1;
          }
        }
        return;
      }
      at += 2 + length;
    }
  }

  // Whether the file reaches its format's last bytes: when it does not, a picture the browser
  // refuses is one that ends early.
  bool has_end() const {
    const std::uint8_t* p = bytes_.data();
    const std::size_t n = bytes_.size();
    auto find = [&](const char* what, std::size_t length) {
      for (std::size_t at = n >= length ? n - length + 1 : 0; at-- > 0;) {
        if (std::memcmp(p + at, what, length) == 0) return true;
      }
      return false;
    };
    switch (format_) {
      case Format::png:
        return find("IEND", 4);
      case Format::jpeg:
        return find("\xFF\xD9", 2);
      case Format::gif:
        return n > 0 && p[n - 1] == 0x3B;
    }
    return true;
  }

  Source& source_;
  Format format_;
  ImageSize size_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::unique_ptr<Decoder> png_decoder(Source& source) {
  return std::make_unique<BrowserDecoder>(source, Format::png);
}
std::unique_ptr<Decoder> jpeg_decoder(Source& source) {
  return std::make_unique<BrowserDecoder>(source, Format::jpeg);
}
std::unique_ptr<Decoder> gif_decoder(Source& source) {
  return std::make_unique<BrowserDecoder>(source, Format::gif);
}

}  // namespace vesk::images

#endif  // __EMSCRIPTEN__
