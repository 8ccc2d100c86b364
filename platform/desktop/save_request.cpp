#include <sys/stat.h>

#include <string>

#include "platform/desktop/backend.h"

namespace vesk::desktop {

std::optional<std::string> unusable_save_name(const SaveFileRequest& request,
                                              const std::string& path) {
  if (path.empty() || path.back() == '/') return "Type a name for the file.";
  if (path.size() > request.max_length) {
    return "The name is " + std::to_string(path.size()) + " bytes long with its folder; at most " +
           std::to_string(request.max_length) + " bytes can be used.";
  }
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return "The folder \"" + folder + "\" does not exist.";
  return std::nullopt;
}

}  // namespace vesk::desktop
