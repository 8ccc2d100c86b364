/*
 * Decides where a save really lands and clears leftovers of earlier saves from that folder. The
 * name is followed link by link until it reaches a regular file, a free name or a reason to
 * refuse; the path, folder and old file's attributes then let the caller write a temporary file
 * beside the target and rename it into place. The cleanup trusts no name alone: it also checks
 * type, owner, age and the process.
 */
#include "graphics/export/replace_target.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace vesk {
namespace {

// The same limit on links in a row as the kernel's.
constexpr int kMaxLinks = 40;

// "a.bmp" gives ".", "/a.bmp" gives "/" and "pics/a.bmp" gives "pics".
std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool read_link(const std::string& path, std::string& target) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return false;
    // readlink cuts a long target without an error, so a completely filled buffer may hold only
    // part of it and is doubled for another try.
    if (static_cast<std::size_t>(n) < buffer.size()) {
      target.assign(buffer.data(), static_cast<std::size_t>(n));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// The process that made a temporary file, from its name; 0 when the name is not ours.
pid_t temp_file_pid(const char* name) {
  const std::size_t prefix = std::strlen(kTempFilePrefix);
  if (std::strncmp(name, kTempFilePrefix, prefix) != 0) return 0;
  char* end = nullptr;
  errno = 0;
  const long pid = std::strtol(name + prefix, &end, 10);
  // For ".vesk-save-1234-0a1b2c3d" strtol stops at the second dash and yields 1234.
  if (errno != 0 || end == name + prefix || *end != '-' || pid <= 0) return 0;
  // Eight hexadecimal digits follow the dash.
  if (std::strlen(end + 1) != 8) return 0;
  for (const char* p = end + 1; *p != '\0'; ++p)
    if (std::strchr("0123456789abcdef", *p) == nullptr) return 0;
  return static_cast<pid_t>(pid);
}

// Signal 0 delivers nothing and just checks the id. A failure with EPERM means the process exists
// under another user, so ESRCH alone counts as gone.
bool process_gone(pid_t pid) {
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

ReplaceTarget find_replace_target(const std::string& file_name) {
  ReplaceTarget target;
  if (file_name.empty() || file_name.back() == '/') {
    target.error = file_name.empty() ? ENOENT : EISDIR;
    return target;
  }
  std::string path = file_name;
  for (int links = 0;; ++links) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno != ENOENT) {
        target.error = errno;
        return target;
      }
      break;  // a new file (perhaps where a dangling link points)
    }
    if (S_ISLNK(st.st_mode)) {
      // Forty links are followed; a forty-first ends with ELOOP, which also stops a cycle.
      if (links == kMaxLinks) {
        target.error = ELOOP;
        return target;
      }
      std::string link;
      if (!read_link(path, link)) {
        target.error = errno;
        return target;
      }
      // A relative link counts from the folder holding the link, not from the working directory:
      // "pics/a.bmp" pointing to "b.bmp" becomes "pics/b.bmp".
      path = link.starts_with('/') ? link : folder_of(path) + "/" + link;
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      target.error = EISDIR;
      return target;
    }
    if (!S_ISREG(st.st_mode)) {
      target.error = EINVAL;
      return target;
    }
    // The mode bits are tested separately because faccessat lets root write even to a file without
    // write bits.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
      target.error = EACCES;
      return target;
    }
    target.existing = true;
    target.mode = st.st_mode & 0777;
    target.owner = st.st_uid;
    target.group = st.st_gid;
    break;
  }
  target.path = path;
  target.folder = folder_of(path);
  return target;
}

void remove_stale_temp_files(const std::string& folder, std::chrono::seconds quiet_for) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dir_fd = ::dirfd(dir);
  const std::time_t now = std::time(nullptr);
  const uid_t me = ::geteuid();
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t pid = temp_file_pid(entry->d_name);
    // Files of this very process are skipped, since another of its threads may be in the middle of
    // a save.
    if (pid == 0 || pid == ::getpid()) continue;
    struct stat st;
    if (::fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != me) continue;
    // A modification time in the future makes this negative, so with the default quiet_for the
    // file stays.
    const std::time_t quiet = now - st.st_mtime;
    if (quiet < quiet_for.count()) continue;
    if (process_gone(pid) || quiet >= 24 * 60 * 60) ::unlinkat(dir_fd, entry->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace vesk
