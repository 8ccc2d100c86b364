#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "graphics/export/dib.h"
#include "platform/desktop/window.h"

namespace vesk {
namespace {

bool write_all(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// New files get the usual permissions, as a plain create would give them.
mode_t default_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool write_dib_file(const std::optional<std::vector<std::uint8_t>>& block,
                    const std::string& file_name) {
  if (!block || block->size() < kInfoHeaderBytes || file_name.empty()) return false;
  BitmapInfoHeader header = dib_header(*block);
  const std::uint32_t palette_bytes = dib_palette_bytes(header);
  const std::uint32_t image_bytes = dib_image_bytes(header);
  const std::size_t n = std::size_t{kInfoHeaderBytes} + palette_bytes + image_bytes;
  if (block->size() < n) return false;

  std::uint8_t file_header[kFileHeaderBytes] = {'B', 'M'};
  const auto put32 = [](std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put32(file_header + 2, static_cast<std::uint32_t>(n + kFileHeaderBytes));
  put32(file_header + 10, kFileHeaderBytes + kInfoHeaderBytes + palette_bytes);
  std::vector<std::uint8_t> info(block->begin(), block->begin() + kInfoHeaderBytes);
  put32(info.data() + 20, image_bytes);  // biSizeImage as written

  std::string temp = folder_of(file_name) + "/.vesk-save-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    desktop::set_last_error_text(std::strerror(errno));
    return false;
  }
  bool ok = ::fchmod(fd, default_file_mode()) == 0 &&
            write_all(fd, file_header, sizeof file_header) &&
            write_all(fd, info.data(), info.size()) &&
            write_all(fd, block->data() + kInfoHeaderBytes, n - kInfoHeaderBytes);
  const int saved_errno = errno;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), file_name.c_str()) == 0) return true;
  desktop::set_last_error_text(std::strerror(ok ? errno : saved_errno));
  ::unlink(temp.c_str());
  return false;
}

}  // namespace vesk
