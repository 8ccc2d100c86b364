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

std::size_t fd_count() {
  return entries_in("/proc/self/fd");
}

std::int64_t resident_bytes(pid_t pid) {
  std::ifstream statm("/proc/" + (pid == 0 ? std::string("self") : std::to_string(pid)) + "/statm");
  std::int64_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace vesk::test
