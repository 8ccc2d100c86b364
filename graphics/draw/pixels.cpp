// Single pixels and blocks of pixels.
#include <cstring>

#include "graphics/draw/drawing.h"
#include "graphics/window/arguments.h"
#include "graphics/window/window_list.h"
#include "platform/raster/shapes.h"

using namespace vesk;

namespace {

constexpr std::size_t kHeaderBytes = 2 * sizeof(std::int32_t);

// The bytes of an image of width x height, or 0 when an unsigned cannot hold them.
unsigned bytes_for(std::int64_t width, std::int64_t height) {
  const std::int64_t pixels_limit = (std::int64_t{UINT32_MAX} - kHeaderBytes) / 4;
  if (width < 0 || height < 0 || (height != 0 && width > pixels_limit / height)) return 0;
  return static_cast<unsigned>(kHeaderBytes + 4 * width * height);
}

std::int64_t extent(int low, int high) {
  return std::int64_t{high} - low + 1;
}

bool valid_area(int left, int top, int right, int bottom) {
  return left <= right && top <= bottom && bytes_for(extent(left, right), extent(top, bottom)) != 0;
}

// Refuses `call` for an area valid_area rejects, saying why.
void refuse_area(WindowRecord& record, const char* call, int left, int top, int right, int bottom) {
  const char* why = left > right || top > bottom ? "has reversed corners" : "is too large";
  refuse(record, "%s: area (%d, %d)-(%d, %d) %s", call, left, top, right, bottom, why);
}

// Any pixel: looks up the window, waits for its lock however it is held, and asks for the
// pixel's repaint.
[[gnu::noinline]] void pixel_the_full_way(int x, int y, Color color) {
  PageLock lock(*lookup_window(nullptr));
  raster::Page& page = lock.drawing_page();
  raster::put_pixel(page, {x, y}, page_color(color));
  raster::Rect area{x, y, raster::saturate(std::int64_t{x} + 1),
                    raster::saturate(std::int64_t{y} + 1)};
  refresh_area(lock, RepaintArea::of_logical(area));
}

}  // namespace

extern "C" void put_pixel(int x, int y, Color color) {
  if (const SettledHold hold; hold) [[likely]] {
    raster::put_pixel(hold.drawing_page(), {x, y}, page_color(color));
    return;
  }
  pixel_the_full_way(x, y, color);
}

extern "C" Color get_pixel(int x, int y) {
  PageLock lock(*lookup_window(nullptr));
  raster::Page& page = lock.drawing_page();
  const raster::ColorRef rgb = raster::get_pixel(page, {x, y});
  return static_cast<Color>(rgb);
}

extern "C" unsigned image_size(int left, int top, int right, int bottom) {
  WindowRecord* record = lookup_window(nullptr);
  if (!valid_area(left, top, right, bottom)) {
    refuse_area(*record, "image_size", left, top, right, bottom);
    return 0;
  }
  return bytes_for(extent(left, right), extent(top, bottom));
}

// The operations' numbers are those of the block operations.
static_assert(static_cast<int>(raster::BlockOp::copy) == COPY_PUT &&
              static_cast<int>(raster::BlockOp::exclusive_or) == XOR_PUT &&
              static_cast<int>(raster::BlockOp::inclusive_or) == OR_PUT &&
              static_cast<int>(raster::BlockOp::intersect) == AND_PUT &&
              static_cast<int>(raster::BlockOp::inverted_copy) == NOT_PUT);

extern "C" void get_image(int left, int top, int right, int bottom, void* buffer) {
  WindowRecord* record = lookup_window(nullptr);
  if (buffer == nullptr) return refuse(*record, "get_image: buffer is null");
  if (!valid_area(left, top, right, bottom))
    return refuse_area(*record, "get_image", left, top, right, bottom);
  const std::int64_t width = extent(left, right);
  const std::int64_t height = extent(top, bottom);
  const std::int32_t header[2] = {static_cast<std::int32_t>(width),
                                  static_cast<std::int32_t>(height)};
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::memcpy(bytes, header, kHeaderBytes);
  PageLock lock(*record);
  raster::Page& page = lock.drawing_page();
  raster::get_block(page, {left, top}, width, height, bytes + kHeaderBytes);
}

namespace {

// Checks what put_image and put_image_checked (`call`) are given before their pixels: refuses
// for a null buffer or an unknown operation, and, when `size` does not hold the header, for
// that; else reads the header and refuses a negative side or more than 4 GiB. True when the
// image may be put; its bytes are then in *bytes.
bool check_image(WindowRecord& record, const char* call, const void* buffer, std::size_t size,
                 int operation, std::int32_t (&header)[2], unsigned* bytes) {
  if (buffer == nullptr) {
    refuse(record, "%s: buffer is null", call);
    return false;
  }
  if (operation < COPY_PUT || operation > NOT_PUT) {
    refuse(record, "%s: operation %d is not 0 to 4", call, operation);
    return false;
  }
  if (size < kHeaderBytes) {
    refuse(record, "%s: size %zu does not hold the 8-byte header", call, size);
    return false;
  }
  std::memcpy(header, buffer, kHeaderBytes);
  *bytes = bytes_for(header[0], header[1]);
  if (*bytes == 0) {
    const char* why = header[0] < 0 || header[1] < 0 ? "has a negative side" : "is too large";
    refuse(record, "%s: image of %d x %d pixels %s", call, header[0], header[1], why);
    return false;
  }
  return true;
}

// Puts the image behind `buffer` whose header check_image read.
void put_checked_image(WindowRecord& record, int left, int top, const void* buffer,
                       const std::int32_t (&header)[2], int operation) {
  const std::int64_t width = header[0];
  const std::int64_t height = header[1];
  PageLock lock(record);
  raster::Page& page = lock.drawing_page();
  raster::put_block(page, {left, top}, width, height,
                    static_cast<const unsigned char*>(buffer) + kHeaderBytes,
                    static_cast<raster::BlockOp>(operation));
  if (width == 0 || height == 0) return;
  raster::Rect area{left, top, raster::saturate(left + width), raster::saturate(top + height)};
  refresh_area(lock, RepaintArea::of_logical(area));
}

}  // namespace

extern "C" void put_image(int left, int top, const void* buffer, int operation) {
  WindowRecord* record = lookup_window(nullptr);
  std::int32_t header[2];
  unsigned bytes = 0;
  // The header is trusted: the size is taken to hold it.
  if (!check_image(*record, "put_image", buffer, kHeaderBytes, operation, header, &bytes)) return;
  put_checked_image(*record, left, top, buffer, header, operation);
}

extern "C" bool put_image_checked(int left, int top, const void* buffer, size_t size,
                                  int operation) {
  WindowRecord* record = lookup_window(nullptr);
  std::int32_t header[2];
  unsigned bytes = 0;
  if (!check_image(*record, "put_image_checked", buffer, size, operation, header, &bytes))
    return false;
  // bytes is at most UINT32_MAX, so the comparison is exact whatever the width of size_t.
  if (size < bytes) {
    refuse(*record, "put_image_checked: image of %d x %d pixels needs %u bytes, size is %zu",
           header[0], header[1], bytes, size);
    return false;
  }
  put_checked_image(*record, left, top, buffer, header, operation);
  return true;
}
