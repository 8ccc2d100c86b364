#pragma once

// Internal: a picture file opened for reading, read front to back through a buffer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vesk::images {

class Source {
 public:
  Source() = default;
  ~Source();
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  // Opens a regular file; false, with the reason in `error`, for anything else. The open never
  // waits: a pipe without a writer, a device or a socket is refused at once.
  bool open(const char* path, std::string& error);

  // Up to `count` bytes; fewer only where the file ends (ended() then says so) or a read fails
  // (failure() then says why).
  std::size_t read(void* into, std::size_t count);
  // Exactly `count` bytes, or false.
  bool read_exact(void* into, std::size_t count) { return read(into, count) == count; }
  // Up to `count` bytes, for a reader that asks for more than it needs: fewer is no failure;
  // none at all means the file ended.
  std::size_t read_some(void* into, std::size_t count);
  // Passes over `count` bytes without reading them; false where the file ends first.
  bool skip(std::uint64_t count);
  // The first bytes of the file (up to `count`), without consuming them. Only before any read.
  const std::vector<std::uint8_t>& head(std::size_t count);

  std::uint64_t position() const { return position_; }
  std::uint64_t size() const { return size_; }
  // Whether a read wanted bytes past the end of the file.
  bool ended() const { return ended_; }
  const std::string& failure() const { return failure_; }

 private:
  bool fill(std::size_t at_least);

  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;  // of the next byte handed out
  std::vector<std::uint8_t> buffer_;
  std::size_t next_ = 0;  // in buffer_
  bool at_end_ = false;   // the descriptor has no more bytes
  bool ended_ = false;
  std::string failure_;
};

}  // namespace vesk::images
