#pragma once

// What a process holds, read from /proc: threads, open descriptors, resident memory.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace vesk::test {

// Entries of a folder (0 when it cannot be read): /proc/self/task counts threads,
// /proc/self/fd descriptors.
std::size_t entries_in(const char* folder);
std::size_t thread_count();
std::size_t fd_count();

// Resident memory of a process in bytes (0 when it cannot be read); 0 means this process.
std::int64_t resident_bytes(pid_t pid = 0);

}  // namespace vesk::test
