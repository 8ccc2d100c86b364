#include "platform/images/image_file.h"

#include <fcntl.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

namespace vesk::images {
namespace {

constexpr std::array<std::string_view, 4> kFormats{"bmp", "png", "jpeg", "gif"};

struct GFree {
  void operator()(void* p) const { g_free(p); }
};
struct Unref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct ErrorFree {
  void operator()(GError* e) const { g_error_free(e); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

class File {
 public:
  explicit File(const char* path) : fd_(::open(path, O_RDONLY | O_CLOEXEC)) {}
  ~File() {
    if (fd_ >= 0) ::close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  int fd() const { return fd_; }
  std::uint64_t size = 0;  // once open_file has checked it

 private:
  int fd_;
};

// Opens the file for reading, or says why it cannot be read. Only regular files: reading a
// pipe or a device could wait or run for ever.
bool open_file(const char* path, File& file, std::string& error) {
  struct stat st {};
  int err = 0;
  if (file.fd() < 0)
    err = errno;
  else if (::fstat(file.fd(), &st) != 0)
    err = errno;
  else if (S_ISDIR(st.st_mode))
    err = EISDIR;
  else if (!S_ISREG(st.st_mode))
    err = EINVAL;
  if (err == 0) {
    file.size = static_cast<std::uint64_t>(st.st_size);
    return true;
  }
  error = std::string(path) + ": " +
          (err == EINVAL ? std::string("not a regular file") : std::string(std::strerror(err)));
  return false;
}

// The BMP loader makes room for what the header's fields say before it reads it: a file of a
// few bytes saying its header is 2 GB long, or its colour table 4 billion entries, would have it
// ask for that much memory. Such a BMP is refused here: the largest header is 124 bytes, a
// colour table has at most 256 entries, and both, like the pixels, start within the file.
bool bmp_header_fits(const File& file) {
  std::array<std::uint8_t, 50> head{};
  const ssize_t got = ::pread(file.fd(), head.data(), head.size(), 0);
  if (got < 18 || head[0] != 'B' || head[1] != 'M') return true;
  const auto le32 = [&](std::size_t at) {
    return std::uint32_t{head[at]} | std::uint32_t{head[at + 1]} << 8 |
           std::uint32_t{head[at + 2]} << 16 | std::uint32_t{head[at + 3]} << 24;
  };
  const std::uint64_t header_size = le32(14);
  if (header_size < 12 || header_size > 124 || 14 + header_size > file.size) return false;
  if (le32(10) > file.size) return false;
  if (header_size < 40) return true;  // the oldest header has no count of colours
  const std::uint64_t colours = le32(46);
  return colours <= 256 && 14 + header_size + 4 * colours <= file.size;
}

// The format and size the file's header declares, when the format is one of those read.
bool probe(const char* path, const File& file, std::string& format_name, ImageSize& size,
           std::string& error) {
  if (!bmp_header_fits(file)) {
    error = std::string(path) + ": the BMP header is damaged";
    return false;
  }
  int width = 0;
  int height = 0;
  GdkPixbufFormat* format = gdk_pixbuf_get_file_info(path, &width, &height);
  if (format == nullptr) {
    error = std::string(path) + ": not a BMP, PNG, JPEG or GIF picture, or its header is damaged";
    return false;
  }
  const std::unique_ptr<gchar, GFree> name(gdk_pixbuf_format_get_name(format));
  format_name = name ? name.get() : "";
  bool known = false;
  for (std::string_view f : kFormats) known = known || f == format_name;
  if (!known) {
    error = std::string(path) + ": pictures in " + format_name +
            " format are not read (only BMP, PNG, JPEG and GIF)";
    return false;
  }
  if (width < 1 || height < 1) {
    error = std::string(path) + ": the header declares no pixels";
    return false;
  }
  size = {width, height};
  return true;
}

// What the decoder is watched for while it reads. Some of its loaders take a file that ends
// early for a whole picture, filling the rest; the end of the data is checked here instead: a
// PNG's IEND chunk, a JPEG's end-of-image marker after its last scan, a BMP's every row
// decoded. (GIF's loader itself refuses a file that ends early.)
class Decoding {
 public:
  Decoding(std::string_view format, ImageSize declared, SizeCheck fits)
      : format_(format), declared_(declared), fits_(fits) {}

  // The decoder announces the size it will allocate: anything but the size that was checked
  // (a file replaced meanwhile) stops it before the allocation.
  static void on_size_prepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
    auto* self = static_cast<Decoding*>(data);
    if (width == self->declared_.width && height == self->declared_.height &&
        self->fits_(width, height)) {
      if (self->format_ == "bmp") self->rows_.assign(static_cast<std::size_t>(height), false);
      return;
    }
    self->refused_ = true;
    gdk_pixbuf_loader_set_size(loader, 0, 0);
  }
  static void on_area_updated(GdkPixbufLoader*, int, int y, int, int height, gpointer data) {
    auto* self = static_cast<Decoding*>(data);
    const auto rows = static_cast<int>(self->rows_.size());
    for (int row = std::max(y, 0); row < std::min(y + height, rows); ++row)
      self->rows_[static_cast<std::size_t>(row)] = true;
  }

  void saw(const guint8* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, ++offset_) {
      const guint8 b = bytes[i];
      if (format_ == "png") {
        last8_ = last8_ << 8 | b;
        png_end_ = png_end_ || last8_ == 0x0000000049454E44;  // length 0, "IEND"
      } else if (format_ == "jpeg" && previous_ == 0xFF) {
        if (b == 0xDA) last_scan_ = offset_;
        if (b == 0xD9) last_end_ = offset_;
      }
      previous_ = b;
    }
  }

  bool refused() const { return refused_; }
  bool complete() const {
    if (format_ == "png") return png_end_;
    if (format_ == "jpeg") return last_scan_ > 0 && last_end_ > last_scan_;
    if (format_ == "bmp") return std::find(rows_.begin(), rows_.end(), false) == rows_.end();
    return true;
  }

 private:
  std::string format_;
  ImageSize declared_;
  SizeCheck fits_;
  bool refused_ = false;
  std::vector<bool> rows_;
  std::uint64_t offset_ = 0;
  guint8 previous_ = 0;
  std::uint64_t last8_ = ~std::uint64_t{0};
  bool png_end_ = false;
  std::uint64_t last_scan_ = 0;
  std::uint64_t last_end_ = 0;
};

// A loader is closed before it is released, as the library asks, whatever happened.
struct LoaderRelease {
  void operator()(GdkPixbufLoader* loader) const {
    gdk_pixbuf_loader_close(loader, nullptr);
    g_object_unref(loader);
  }
};
using LoaderPtr = std::unique_ptr<GdkPixbufLoader, LoaderRelease>;

// The decoder's message, and frees it.
std::string message_of(GError* error) {
  if (error == nullptr) return "the picture could not be decoded";
  return ErrorPtr(error)->message;
}

constexpr std::string_view kChanged = "the picture changed while it was read";

std::string too_large(const char* path, ImageSize size) {
  return std::string(path) + ": a picture of " + std::to_string(size.width) + " x " +
         std::to_string(size.height) + " pixels is larger than a window can be";
}

void copy_pixels(const GdkPixbuf* pixbuf, RgbaImage& image) {
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  const auto stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(pixbuf));
  const guint8* bytes = gdk_pixbuf_read_pixels(pixbuf);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
  std::uint8_t* dst = out.data();
  for (int y = 0; y < height; ++y) {
    const guint8* src = bytes + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < width; ++x, src += channels, dst += 4) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      dst[3] = alpha ? src[3] : 255;
    }
  }
  image.width = width;
  image.height = height;
  image.pixels = std::move(out);
}

}  // namespace

bool read_image_size(const char* path, ImageSize& size, std::string& error) {
  File file(path);
  std::string format;
  return open_file(path, file, error) && probe(path, file, format, size, error);
}

bool decode_image(const char* path, SizeCheck fits, RgbaImage& image, std::string& error) {
  File file(path);
  std::string format;
  ImageSize size;
  if (!open_file(path, file, error) || !probe(path, file, format, size, error)) return false;
  if (!fits(size.width, size.height)) {
    error = too_large(path, size);
    return false;
  }
  const auto fail = [&](std::string_view reason) {
    error = std::string(path) + ": " + std::string(reason);
    return false;
  };
  GError* raw_error = nullptr;
  LoaderPtr loader(gdk_pixbuf_loader_new_with_type(format.c_str(), &raw_error));
  if (!loader) return fail(message_of(raw_error));
  Decoding decoding(format, size, fits);
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(&Decoding::on_size_prepared),
                   &decoding);
  g_signal_connect(loader.get(), "area-updated", G_CALLBACK(&Decoding::on_area_updated), &decoding);
  // Fed in pieces from the descriptor opened above: the file is never held whole in memory.
  std::array<guint8, 64 * 1024> buffer;
  for (;;) {
    const ssize_t got = ::read(file.fd(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(std::strerror(errno));
    if (got == 0) break;
    decoding.saw(buffer.data(), static_cast<std::size_t>(got));
    const bool written =
        gdk_pixbuf_loader_write(loader.get(), buffer.data(), static_cast<gsize>(got), &raw_error);
    const std::string reason = message_of(raw_error);
    if (decoding.refused()) return fail(kChanged);
    if (!written) return fail(reason);
  }
  GdkPixbufLoader* open_loader = loader.release();
  const bool closed = gdk_pixbuf_loader_close(open_loader, &raw_error);
  // The loader owns the picture; it is kept until the pixels are copied.
  const std::unique_ptr<GdkPixbufLoader, Unref> done(open_loader);
  const std::string reason = message_of(raw_error);
  if (decoding.refused()) return fail(kChanged);
  if (!closed) return fail(reason);
  if (!decoding.complete()) return fail("the file ends before the picture does");
  const GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(open_loader);
  if (pixbuf == nullptr || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 ||
      gdk_pixbuf_get_width(pixbuf) != size.width || gdk_pixbuf_get_height(pixbuf) != size.height)
    return fail("the picture could not be decoded");
  try {
    copy_pixels(pixbuf, image);
  } catch (const std::bad_alloc&) {
    return fail(std::strerror(ENOMEM));
  }
  return true;
}

}  // namespace vesk::images
