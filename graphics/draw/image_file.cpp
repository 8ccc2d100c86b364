// Pictures read from files and drawn on the page.
#include <cstdint>
#include <string>

#include "graphics/draw/drawing.h"
#include "graphics/window/arguments.h"
#include "graphics/window/errors.h"
#include "graphics/window/window_list.h"
#include "graphics/window/window_size.h"
#include "platform/images/image_file.h"
#include "platform/raster/blend_block.h"

using namespace vesk;

extern "C" bool load_image(const char* file_name, int left, int top) {
  WindowRecord* record = lookup_window(nullptr);
  if (file_name == nullptr) {
    refuse(*record, "load_image: file_name is null");
    return false;
  }
  // Decoded before the page is locked: a file that fails leaves the page untouched, and drawing
  // from other threads goes on meanwhile. Only the part of the picture that lands on the page is
  // kept, so memory follows the window, not the picture; should the viewport change meanwhile
  // so that more of it lands, the file is read again. A picture is refused before decoding when
  // a window of its size could not be opened.
  const auto landing = [&](const raster::Page& page, images::ImageSize size) {
    const raster::Rect64 part = raster::visible_part(page, {left, top}, size.width, size.height);
    return images::PixelBox{static_cast<int>(part.left), static_cast<int>(part.top),
                            static_cast<int>(part.right), static_cast<int>(part.bottom)};
  };
  const auto keep = [&](images::ImageSize size) {
    PageLock lock(*record);
    return landing(lock.drawing_page(), size);
  };
  images::RgbaImage image;
  std::string error;
  for (;;) {
    if (!images::decode_image(file_name, &window_size_fits, keep, image, error)) {
      set_error_text("load_image: " + error);
      return false;
    }
    PageLock lock(*record);
    raster::Page& page = lock.drawing_page();
    if (!image.part.contains(landing(page, image.size))) continue;
    const images::PixelBox& part = image.part;
    raster::blend_part(page, {left, top}, {part.left, part.top, part.right, part.bottom},
                       image.pixels());
    raster::Rect area{left, top, raster::saturate(std::int64_t{left} + image.size.width),
                      raster::saturate(std::int64_t{top} + image.size.height)};
    refresh_area(lock, RepaintArea::of_logical(area));
    return true;
  }
}

extern "C" bool image_file_size(const char* file_name, int* width, int* height) {
  images::ImageSize size;
  std::string error;
  const bool read = file_name != nullptr && images::read_image_size(file_name, size, error);
  if (file_name == nullptr)
    refuse_argument("image_file_size: file_name is null");
  else if (!read)
    set_error_text("image_file_size: " + error);
  if (width != nullptr) *width = size.width;
  if (height != nullptr) *height = size.height;
  return read;
}
