#include "vesk/graphics.h"

// The build's version (project() in CMakeLists.txt) and the header's must be one version, or a
// program compiled against the header would be told another one at run time.
static_assert(VESK_VERSION_MAJOR == VESK_BUILD_VERSION_MAJOR &&
                  VESK_VERSION_MINOR == VESK_BUILD_VERSION_MINOR &&
                  VESK_VERSION_PATCH == VESK_BUILD_VERSION_PATCH,
              "include/vesk/graphics.h and CMakeLists.txt name different versions");

extern "C" const char* get_library_version(void) { return VESK_BUILD_VERSION; }
