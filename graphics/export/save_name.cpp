/*
 * Asks for a bitmap's file name and completes its suffix.
 */
#include "graphics/export/save_name.h"

#include "platform/desktop/modal_loop.h"

namespace vesk {

std::string with_bmp_suffix(std::string name) {
  const std::size_t n = name.size();
  // The length test comes first so that n - 4 cannot wrap. "a.jpg" stays; "a.jpeg" becomes
  // "a.jpeg.BMP".
  if (n < 4 || (name[n - 4] != '.' && n < 256)) name += ".BMP";
  return name;
}

std::optional<std::string> ask_bmp_file_name() {
  desktop::SaveFileRequest request;
  request.filter_name = "Bitmap files (*.bmp)";
  request.filter_suffix = ".bmp";
  request.max_length = kMaxSaveNameBytes;
  request.complete_name = with_bmp_suffix;
  return desktop::ask_save_file_name(request);
}

}  // namespace vesk
