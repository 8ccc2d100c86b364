/*
 * Turns the variable's text into a request by exact, case-sensitive comparison.
 */
#include "platform/desktop/backend_request.h"

#include <cstring>

namespace vesk::desktop {

BackendRequest parse_backend_request(const char* value) {
  // Null must be caught before strcmp, which needs a real string.
  if (value == nullptr) return BackendRequest::automatic;
  if (std::strcmp(value, "headless") == 0) return BackendRequest::headless;
  if (std::strcmp(value, "desktop") == 0) return BackendRequest::desktop;
  return BackendRequest::unknown;
}

}  // namespace vesk::desktop
