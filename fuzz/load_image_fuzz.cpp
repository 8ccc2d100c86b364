// Picture files of any content drawn into a headless window: the size checks, the cut to the
// window and viewport, and the blending over the page. Four bytes choose the viewport, where the
// picture lands and the page's colour; the rest is the file. A file that fails must leave the
// page as it was, and one that draws must have a size image_file_size can read; the file loaded
// into a block must load exactly when load_image draws it, and draw the same pixels.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/desktop/headless/headless_backend.h"
#include "vesk/graphics.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
std::string path;

std::vector<std::uint8_t> whole_page() {
  std::vector<std::uint8_t> block(image_size(0, 0, kWidth - 1, kHeight - 1));
  get_image(0, 0, kWidth - 1, kHeight - 1, block.data());
  return block;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vesk::desktop::use_headless_backend();
  char name[] = "/tmp/vesk-load-image-fuzz-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) std::abort();
  close(fd);
  path = name;
  std::atexit([] { unlink(path.c_str()); });
  if (open_graph_window(kWidth, kHeight, "fuzz", 0, 0, false, false) < 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
  if (fd < 0) std::abort();
  const auto wrote = write(fd, data + 4, size - 4);
  close(fd);
  if (wrote != static_cast<ssize_t>(size - 4)) std::abort();

  set_view_area(0, 0, kWidth, kHeight, 0);
  select_fill(1, COLOR_RGB(data[3], data[3] * 7, data[3] * 13) | 0x1000000);
  fill_bar(0, 0, kWidth - 1, kHeight - 1);
  // A viewport from (-8, -8) to (56, 40) that clips or not; the picture at -32 to 95.
  const int view = data[0] % 8 * 8 - 8;
  set_view_area(view, view / 2, view + kWidth, view / 2 + kHeight, data[0] & 0x80);
  const int left = data[1] % 128 - 32;
  const int top = data[2] % 128 - 32;

  const std::vector<std::uint8_t> before = whole_page();
  const bool loaded = load_image(path.c_str(), left, top);
  const std::vector<std::uint8_t> after = whole_page();
  if (loaded) {
    int width = 0, height = 0;
    if (!image_file_size(path.c_str(), &width, &height) || width < 1 || height < 1) std::abort();
  } else if (after != before) {
    std::fputs("a picture that failed changed the page\n", stderr);
    std::abort();
  }
  // The same file kept in memory: read exactly when load_image reads it, and laid over the
  // same page it draws the same pixels.
  int width = 0, height = 0;
  void* block = load_image_block(path.c_str(), &width, &height);
  if ((block != nullptr) != loaded) {
    std::fputs("load_image_block and load_image disagree on the file\n", stderr);
    std::abort();
  }
  if (block != nullptr) {
    // The page as it was: read and put back through the same viewport.
    put_image_checked(0, 0, before.data(), before.size(), COPY_PUT);
    if (!put_image_part(left, top, block, 0, 0, width - 1, height - 1, BLEND_PUT)) std::abort();
    if (whole_page() != after) {
      std::fputs("a block drew other pixels than load_image\n", stderr);
      std::abort();
    }
  }
  free_image_block(block);
  return 0;
}
