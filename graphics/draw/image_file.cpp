// Pictures read from files and drawn on the page.
#include <cstdint>
#include <string>

#include "graphics/draw/arguments.h"
#include "graphics/draw/drawing.h"
#include "graphics/window/errors.h"
#include "graphics/window/window_list.h"
#include "graphics/window/window_open.h"
#include "platform/images/image_file.h"
#include "platform/raster/blend_block.h"

using namespace vesk;

extern "C" bool load_image(const char* file_name, int left, int top) {
  WindowRecord* record = lookup_window(nullptr);
  if (file_name == nullptr) {
    refuse(*record, "load_image: file_name is null");
    return false;
  }
  // Decoded whole, and before the page is locked: a file that fails leaves the page untouched,
  // and drawing from other threads goes on meanwhile. A picture is refused before decoding
  // when a window of its size could not be opened.
  images::RgbaImage image;
  std::string error;
  if (!images::decode_image(file_name, &window_size_fits, image, error)) {
    set_error_text("load_image: " + error);
    return false;
  }
  PageLock lock(*record);
  raster::Page& page = lock.drawing_page();
  raster::blend_block(page, {left, top}, image.width, image.height, image.pixels.data());
  raster::Rect area{left, top, raster::saturate(std::int64_t{left} + image.width),
                    raster::saturate(std::int64_t{top} + image.height)};
  refresh_area(lock, RepaintArea::of_logical(area));
  return true;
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
