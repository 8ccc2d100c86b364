/*
 * Converts between picture files and packed 0x00RRGGBB pixels, decoding through gdk-pixbuf and
 * encoding through libpng's simplified API. Reading flattens the decoder's rows into one vector
 * without gaps; writing counts the distinct colours in that vector, then turns it into palette
 * indices or RGB bytes. Both functions touch error only on failure.
 */
#include "picture_files.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <png.h>

#include <algorithm>
#include <map>

namespace vesk::pictures {
namespace {

// Shift 16 gives red, 8 green and 0 blue: 0x12AB34 with shift 8 yields 0xAB.
std::uint8_t channel(std::uint32_t pixel, int shift) {
  return static_cast<std::uint8_t>((pixel >> shift) & 0xFF);
}

}  // namespace

std::optional<Picture> read_picture(const std::string& path, std::string& error) {
  GError* failure = nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), &failure);
  if (pixbuf == nullptr) {
    // The message belongs to failure, so it is copied before the error is freed.
    error = failure != nullptr ? failure->message : "cannot be decoded";
    if (failure != nullptr) g_error_free(failure);
    return std::nullopt;
  }
  Picture picture;
  picture.width = gdk_pixbuf_get_width(pixbuf);
  picture.height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* rows = gdk_pixbuf_read_pixels(pixbuf);
  picture.pixels.reserve(static_cast<std::size_t>(picture.width) *
                         static_cast<std::size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    // Rows may end in padding, so each start comes from the stride: 3 pixels of 3 channels take 9
    // bytes, yet the stride may be 12.
    const guchar* p = rows + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < picture.width; ++x, p += channels) {
      picture.pixels.push_back(std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
    }
  }
  g_object_unref(pixbuf);
  return picture;
}

bool write_png(const std::string& path, const Picture& picture, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);

  // The colours in order of value, so that the same picture always gets the same palette.
  std::map<std::uint32_t, std::uint8_t> palette;
  for (std::uint32_t pixel : picture.pixels) {
    palette.emplace(pixel, 0);
    // The 257th colour already rules a palette out, so the rest need no scan.
    if (palette.size() > 256) break;
  }
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint8_t> colormap;
  if (palette.size() <= 256) {
    // libpng packs the indices into as few bits as the palette's size allows.
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(palette.size());
    std::uint8_t index = 0;
    for (auto& [color, slot] : palette) {
      // With 256 colours the last slot is 255; index then wraps to 0, but the loop has ended.
      slot = index++;
      colormap.insert(colormap.end(), {channel(color, 16), channel(color, 8), channel(color, 0)});
    }
    bytes.reserve(picture.pixels.size());
    for (std::uint32_t pixel : picture.pixels) bytes.push_back(palette[pixel]);
  } else {
    image.format = PNG_FORMAT_RGB;
    bytes.reserve(picture.pixels.size() * 3);
    for (std::uint32_t pixel : picture.pixels) {
      bytes.insert(bytes.end(), {channel(pixel, 16), channel(pixel, 8), channel(pixel, 0)});
    }
  }
  // A row stride of 0 tells libpng that the rows in bytes follow each other without padding.
  if (png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0,
                              colormap.empty() ? nullptr : colormap.data()) == 0) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace vesk::pictures
