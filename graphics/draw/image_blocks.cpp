// Pictures kept in memory: a file decoded once into an image block, and blocks drawn whole, in
// parts and scaled.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/draw/drawing.h"
#include "graphics/window/arguments.h"
#include "graphics/window/errors.h"
#include "graphics/window/window_list.h"
#include "graphics/window/window_size.h"
#include "platform/images/image_file.h"
#include "platform/raster/shapes.h"

using namespace vesk;

namespace {

// Pictures are kept as blocks: two 32-bit integers, width and height, and the pixels right behind
// them. Loading decodes a whole file into such a block and hands it to the caller, who gives it
// back through free_image_block. Both drawing calls check the block and the part before they take
// the page lock, so a refused call leaves the page as it was; then they draw from the pixels
// behind the header and ask for a repaint. The header is all the checks know of a block, so its
// memory must hold the pixels the header promises.
constexpr std::size_t kHeaderBytes = 2 * sizeof(std::int32_t);
constexpr int kSmooth = SMOOTH_SCALE;

// The drawing calls cast the operation's number straight to BlockOp. pixels.cpp asserts the five
// lower numbers; BLEND_PUT is taken only by the calls here, so it is pinned here.
static_assert(static_cast<int>(raster::BlockOp::blend) == BLEND_PUT);

// A block's header and the part of it a call draws, checked. `call` names the call in refusals.
struct CheckedPart {
  std::int32_t width = 0;
  std::int32_t height = 0;
  raster::Rect64 part;  // half-open, in the block's pixels
};

// `operation` as the caller gave it, `kind` the operation it names (without SMOOTH_SCALE).
bool check_part(WindowRecord& record, const char* call, const void* block, int part_left,
                int part_top, int part_right, int part_bottom, int operation, int kind,
                CheckedPart& out) {
  if (block == nullptr) {
    refuse(record, "%s: block is null", call);
    return false;
  }
  // The test uses kind, while the message prints operation, so the caller reads the number it
  // passed, flag included.
  if (kind < COPY_PUT || kind > BLEND_PUT) {
    refuse(record, "%s: operation %d is not 0 to 5", call, operation);
    return false;
  }
  std::int32_t header[2];
  // Copied out, not read through a cast pointer, so the block may have any alignment.
  std::memcpy(header, block, kHeaderBytes);
  // A side of 0 passes here but is refused below: no part_right from 0 up is less than a width of
  // 0.
  if (header[0] < 0 || header[1] < 0) {
    refuse(record, "%s: image of %d x %d pixels has a negative side", call, header[0], header[1]);
    return false;
  }
  if (part_left > part_right || part_top > part_bottom) {
    refuse(record, "%s: part (%d, %d)-(%d, %d) has reversed corners", call, part_left, part_top,
           part_right, part_bottom);
    return false;
  }
  // With the corners known to be in order, these four comparisons bound all of the part. An image
  // 4 pixels wide has columns 0 to 3, so a part_right of 4 is refused.
  if (part_left < 0 || part_top < 0 || part_right >= header[0] || part_bottom >= header[1]) {
    refuse(record, "%s: part (%d, %d)-(%d, %d) is not inside the %d x %d image", call, part_left,
           part_top, part_right, part_bottom, header[0], header[1]);
    return false;
  }
  // The caller's corners are inclusive, the stored part is half-open: columns 2 to 5 become 2 to
  // 6, which is 4 pixels.
  out = {header[0],
         header[1],
         {part_left, part_top, std::int64_t{part_right} + 1, std::int64_t{part_bottom} + 1}};
  return true;
}

const unsigned char* pixels_of(const void* block) {
  return static_cast<const unsigned char*>(block) + kHeaderBytes;
}

}  // namespace

extern "C" void* load_image_block(const char* file_name, int* width, int* height) {
  // Cleared first, so that each failure below leaves a size of 0 x 0 behind.
  if (width != nullptr) *width = 0;
  if (height != nullptr) *height = 0;
  if (file_name == nullptr) {
    refuse_argument("load_image_block: file_name is null");
    return nullptr;
  }
  images::RgbaImage image;
  std::string error;
  const auto whole = [](images::ImageSize size) {
    return images::PixelBox{0, 0, size.width, size.height};
  };
  // All of the picture is kept, as later calls may draw any part of it. The last argument asks for
  // kHeaderBytes of room, which the header copied in below fills.
  if (!images::decode_image(file_name, &window_size_fits, whole, image, error,
                            {images::Layout::block, kHeaderBytes})) {
    set_error_text("load_image_block: " + error);
    return nullptr;
  }
  const std::int32_t header[2] = {image.size.width, image.size.height};
  std::memcpy(image.bytes.get(), header, kHeaderBytes);
  if (width != nullptr) *width = image.size.width;
  if (height != nullptr) *height = image.size.height;
  // Ownership passes to the caller. The block is later given to std::free, so it has to come from
  // malloc or its kin.
  return image.bytes.release();
}

extern "C" void free_image_block(void* block) {
  // A null block is allowed: std::free then does nothing.
  std::free(block);
}

extern "C" bool put_image_part(int left, int top, const void* block, int part_left, int part_top,
                               int part_right, int part_bottom, int operation) {
  WindowRecord* record = lookup_window(nullptr);
  CheckedPart checked;
  if (!check_part(*record, "put_image_part", block, part_left, part_top, part_right, part_bottom,
                  operation, operation, checked))
    return false;
  const raster::Rect64& part = checked.part;
  PageLock lock(*record);
  // The block's full width goes along, not the part's: one row of the part starts a whole block
  // row after the row above it.
  raster::put_block_part(lock.drawing_page(), {left, top}, pixels_of(block), checked.width, part,
                         static_cast<raster::BlockOp>(operation));
  // Summed in 64 bits and only then brought into Rect's range. Columns 2 to 6 drawn at left 10
  // give an area from 10 to 14.
  const raster::Rect area{left, top, raster::saturate(left + (part.right - part.left)),
                          raster::saturate(top + (part.bottom - part.top))};
  refresh_area(lock, RepaintArea::of_logical(area));
  return true;
}

extern "C" bool put_image_scaled(int left, int top, int right, int bottom, const void* block,
                                 int part_left, int part_top, int part_right, int part_bottom,
                                 int operation) {
  WindowRecord* record = lookup_window(nullptr);
  // The flag is split off here, and the bare operation is what gets checked and cast.
  const bool smooth = (operation & kSmooth) != 0;
  CheckedPart checked;
  if (!check_part(*record, "put_image_scaled", block, part_left, part_top, part_right, part_bottom,
                  operation, operation & ~kSmooth, checked))
    return false;
  if (left > right || top > bottom) {
    refuse(*record, "put_image_scaled: area (%d, %d)-(%d, %d) has reversed corners", left, top,
           right, bottom);
    return false;
  }
  // Unlike the part, the target may lie anywhere, even with right at INT_MAX, so 1 is added in 64
  // bits. Equal corners are accepted and mean a single pixel.
  const raster::Rect64 target{left, top, std::int64_t{right} + 1, std::int64_t{bottom} + 1};
  PageLock lock(*record);
  raster::put_block_scaled(lock.drawing_page(), target, pixels_of(block), checked.width,
                           checked.part, static_cast<raster::BlockOp>(operation & ~kSmooth),
                           smooth);
  const raster::Rect area{left, top, raster::saturate(target.right),
                          raster::saturate(target.bottom)};
  refresh_area(lock, RepaintArea::of_logical(area));
  return true;
}
