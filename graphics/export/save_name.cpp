#include "graphics/export/save_name.h"

#include "platform/desktop/backend.h"

namespace vesk {

std::string with_bmp_suffix(std::string name) {
  const std::size_t n = name.size();
  if (n < 4 || (name[n - 4] != '.' && n < 256)) name += ".BMP";
  return name;
}

std::optional<std::string> ask_bmp_file_name(desktop::Window* owner) {
  desktop::SaveFileRequest request;
  request.filter_name = "Bitmap files (*.bmp)";
  request.filter_suffix = ".bmp";
  request.max_length = kMaxSaveNameBytes;
  request.owner = owner;
  std::optional<std::string> name = desktop::backend().ask_save_file_name(request);
  if (!name || name->empty() || name->size() > kMaxSaveNameBytes) return std::nullopt;
  return with_bmp_suffix(std::move(*name));
}

}  // namespace vesk
