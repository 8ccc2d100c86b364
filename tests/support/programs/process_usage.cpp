/*
 * Reads /proc afresh on each call and keeps nothing, so a test can compare a count taken before
 * some work with one taken after. Threads and descriptors are counted as folder entries, mappings
 * by matching the ends of lines, and resident memory as pages times the page size.
 */
#include "support/programs/process_usage.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace vesk::test {

std::size_t entries_in(const char* folder) {
  std::size_t n = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error))
    ++n;
  return n;
}

std::size_t thread_count() {
  return entries_in("/proc/self/task");
}

// The folder is itself open while it is read, so its own descriptor is counted too.
std::size_t fd_count() {
  return entries_in("/proc/self/fd");
}

std::size_t mappings_of(const std::string& file) {
  std::error_code error;
  const std::string path = std::filesystem::weakly_canonical(file, error).string();  // as mapped
  std::ifstream maps("/proc/self/maps");
  std::size_t n = 0;
  // Each line: address range, permissions, offset, device, inode, then the path.
  for (std::string line; std::getline(maps, line);) {
    // The space before the path rules out longer paths with the same ending: for /a/b.so, the line
    // of /x/a/b.so has an x there.
    n += line.size() > path.size() && line.ends_with(path) &&
         line[line.size() - path.size() - 1] == ' ';
  }
  return n;
}

std::int64_t resident_bytes(pid_t pid) {
  std::ifstream statm("/proc/" + (pid == 0 ? std::string("self") : std::to_string(pid)) + "/statm");
  std::int64_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace vesk::test
