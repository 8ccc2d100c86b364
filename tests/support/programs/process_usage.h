#pragma once

// What a process holds, read from /proc: threads, open descriptors, mapped files, resident
// memory.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace vesk::test {

// Entries of a folder (0 when it cannot be read): /proc/self/task counts threads,
// /proc/self/fd descriptors.
std::size_t entries_in(const char* folder);
std::size_t thread_count();
std::size_t fd_count();

// How many of this process's memory mappings map `file` (each mmap of it is one).
std::size_t mappings_of(const std::string& file);

// Resident memory of a process in bytes (0 when it cannot be read); 0 means this process.
std::int64_t resident_bytes(pid_t pid = 0);

}  // namespace vesk::test
