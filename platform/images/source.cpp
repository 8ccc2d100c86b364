#include "platform/images/source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vesk::images {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

std::string reason(int err) {
  return err == EINVAL ? std::string("not a regular file") : std::string(std::strerror(err));
}

}  // namespace

Source::~Source() {
  if (fd_ >= 0) ::close(fd_);
}

bool Source::open(const char* path, std::string& error) {
  // Without O_NONBLOCK, opening a pipe waits for a writer, and a device may wait for its
  // hardware; the flag is cleared again once fstat has shown a regular file.
  fd_ = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  struct stat st {};
  int err = 0;
  if (fd_ < 0) {
    err = errno;
    // A socket cannot be opened at all (ENXIO): name what the path is instead.
    if (err == ENXIO && ::stat(path, &st) == 0 && !S_ISREG(st.st_mode)) err = EINVAL;
  } else if (::fstat(fd_, &st) != 0) {
    err = errno;
  } else if (S_ISDIR(st.st_mode)) {
    err = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    err = EINVAL;
  } else {
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) err = errno;
  }
  if (err == 0) {
    size_ = static_cast<std::uint64_t>(st.st_size);
    return true;
  }
  error = std::string(path) + ": " + reason(err);
  return false;
}

// Makes at least `at_least` bytes available in the buffer unless the file ends first.
bool Source::fill(std::size_t at_least) {
  if (next_ > 0) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(next_));
    next_ = 0;
  }
  while (buffer_.size() < at_least && !at_end_ && failure_.empty()) {
    const std::size_t had = buffer_.size();
    buffer_.resize(had + std::max(kChunk, at_least - had));
    const ssize_t got = ::read(fd_, buffer_.data() + had, buffer_.size() - had);
    buffer_.resize(had + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got == 0) at_end_ = true;
    if (got < 0 && errno != EINTR) failure_ = std::strerror(errno);
  }
  return buffer_.size() >= at_least;
}

std::size_t Source::read(void* into, std::size_t count) {
  const std::size_t done = read_some(into, count);
  if (done < count) ended_ = true;
  return done;
}

std::size_t Source::read_some(void* into, std::size_t count) {
  auto* out = static_cast<std::uint8_t*>(into);
  std::size_t done = 0;
  while (done < count) {
    if (next_ == buffer_.size() && !fill(1)) break;
    const std::size_t n = std::min(count - done, buffer_.size() - next_);
    std::memcpy(out + done, buffer_.data() + next_, n);
    next_ += n;
    done += n;
  }
  position_ += done;
  if (done == 0 && count > 0) ended_ = true;
  return done;
}

bool Source::skip(std::uint64_t count) {
  const auto buffered =
      static_cast<std::size_t>(std::min<std::uint64_t>(count, buffer_.size() - next_));
  next_ += buffered;
  position_ += buffered;
  count -= buffered;
  if (count == 0) return true;
  // Beyond the buffer: a seek, not a read, so that a long stretch costs nothing.
  if (position_ + count > size_ ||
      ::lseek(fd_, static_cast<off_t>(position_ + count), SEEK_SET) < 0) {
    ended_ = true;
    return false;
  }
  buffer_.clear();
  next_ = 0;
  position_ += count;
  return true;
}

const std::vector<std::uint8_t>& Source::head(std::size_t count) {
  fill(count);
  return buffer_;
}

}  // namespace vesk::images
