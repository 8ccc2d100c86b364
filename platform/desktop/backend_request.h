#pragma once

namespace vesk::desktop {

// What the environment variable VESK_BACKEND asks of the backend chosen on first use.
enum class BackendRequest {
  automatic,  // unset: a display when one opens, else windows in memory
  headless,   // "headless": windows in memory, even with a display
  desktop,    // "desktop": a display or no windows at all
  unknown,    // anything else, empty included: ignored, as automatic, after one line on stderr
};

inline constexpr const char* kBackendVariable = "VESK_BACKEND";

// The request a value of VESK_BACKEND (null when unset) makes.
BackendRequest parse_backend_request(const char* value);

}  // namespace vesk::desktop
