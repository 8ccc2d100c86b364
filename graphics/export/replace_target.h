#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace vesk {

// Temporary files of a save start with this, followed by the saving process's id, a dash and
// a random part.
inline constexpr const char* kTempFilePrefix = ".vesk-save-";

// The file a save replaces, found from the name it was given: a symbolic link is followed to
// the file it names (the link stays), so the picture lands where the name leads.
struct ReplaceTarget {
  std::string path;    // the file to create or replace, links resolved
  std::string folder;  // its folder, where the temporary file goes
  bool existing = false;
  mode_t mode = 0;  // of the existing file: permission bits
  uid_t owner = 0;
  gid_t group = 0;
  int error = 0;  // errno why nothing may be written there; 0 when the save may go ahead
};

// Only a regular file, or none, is replaced, and only one the caller may write: a file without
// any write permission is read-only for everyone, root included. Anything else (a folder, a
// device, a pipe, a socket) is refused.
ReplaceTarget find_replace_target(const std::string& file_name);

// Removes the temporary files in `folder` that a save killed midway left: only files named as
// ours, regular, owned by the caller, untouched for `quiet_for`, whose process is gone (or
// untouched for a day, in case its id was reused).
void remove_stale_temp_files(const std::string& folder,
                             std::chrono::seconds quiet_for = std::chrono::seconds(60));

}  // namespace vesk
