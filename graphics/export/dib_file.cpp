#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "graphics/export/dib.h"
#include "graphics/export/replace_target.h"
#include "platform/desktop/window.h"

namespace vesk {
namespace {

// A descriptor closed when it goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, reporting whether the close (and so the last write-back) succeeded.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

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

// Creates a temporary file of this process in `folder`, named so that a later save can tell it
// apart: ".vesk-save-<pid>-<random>". The kernel applies the umask to `mode`.
int create_temp_file(const std::string& folder, mode_t mode, std::string& path) {
  static thread_local std::minstd_rand random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%ld-%08x", kTempFilePrefix, static_cast<long>(::getpid()),
                  static_cast<unsigned>(random()));
    path = folder + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool fail(int error) {
  desktop::set_last_error_text(std::strerror(error));
  errno = error;
  return false;
}

}  // namespace

bool write_dib_file(const std::optional<std::vector<std::uint8_t>>& block,
                    const std::string& file_name) {
  // No block: the conversion ran out of memory (or had nothing to convert).
  if (!block) return fail(ENOMEM);
  if (block->size() < kInfoHeaderBytes) return fail(EINVAL);
  BitmapInfoHeader header = dib_header(*block);
  const std::uint32_t palette_bytes = dib_palette_bytes(header);
  const std::uint32_t image_bytes = dib_image_bytes(header);
  const std::size_t n = std::size_t{kInfoHeaderBytes} + palette_bytes + image_bytes;
  if (block->size() < n) return fail(EINVAL);

  std::uint8_t file_header[kFileHeaderBytes] = {'B', 'M'};
  put32(file_header + 2, static_cast<std::uint32_t>(n + kFileHeaderBytes));
  put32(file_header + 10, kFileHeaderBytes + kInfoHeaderBytes + palette_bytes);
  std::vector<std::uint8_t> info(block->begin(), block->begin() + kInfoHeaderBytes);
  put32(info.data() + 20, image_bytes);  // biSizeImage as written

  const ReplaceTarget target = find_replace_target(file_name);
  if (target.error != 0) return fail(target.error);
  remove_stale_temp_files(target.folder);

  // A new file is created as a plain create would make it (the kernel applies the umask); a
  // file that replaces another starts private and takes the old one's mode once written.
  std::string temp;
  FileDescriptor fd(create_temp_file(target.folder, target.existing ? 0600 : 0666, temp));
  if (fd.get() < 0) return fail(errno);
  const auto give_up = [&](int error) {
    ::unlink(temp.c_str());
    return fail(error);
  };
  if (target.existing) {
    // Owner and group where the caller may set them (only root may give a file away).
    if (::fchown(fd.get(), target.owner, target.group) != 0)
      (void)::fchown(fd.get(), static_cast<uid_t>(-1), target.group);
    if (::fchmod(fd.get(), target.mode) != 0) return give_up(errno);
  }
  if (!write_all(fd.get(), file_header, sizeof file_header) ||
      !write_all(fd.get(), info.data(), info.size()) ||
      !write_all(fd.get(), block->data() + kInfoHeaderBytes, n - kInfoHeaderBytes) ||
      ::fsync(fd.get()) != 0)
    return give_up(errno);
  if (!fd.close()) return give_up(errno);
  if (::rename(temp.c_str(), target.path.c_str()) != 0) return give_up(errno);
  // The rename itself reaches the disk with the folder.
  FileDescriptor folder(::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) (void)::fsync(folder.get());
  return true;
}

}  // namespace vesk
