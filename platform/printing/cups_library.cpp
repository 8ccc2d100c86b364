#include "platform/printing/cups_library.h"

#include <dlfcn.h>

#include <memory>

namespace vesk::printing {
namespace {

// The name CUPS 2 installs its library under (its ABI has kept this name since CUPS 1.2).
constexpr const char* kLibraryName = "libcups.so.2";

struct Loaded {
  std::unique_ptr<CupsLibrary> library;
  std::string error;
};

Loaded load() {
  Loaded loaded;
  // Kept open for the rest of the process: the functions are used until it ends.
  void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    loaded.error = std::string("Printing needs the CUPS library: ") + (why ? why : kLibraryName);
    return loaded;
  }
  auto library = std::make_unique<CupsLibrary>();
#define VESK_CUPS_RESOLVE(name)                                                    \
  library->name = reinterpret_cast<decltype(library->name)>(dlsym(handle, #name)); \
  if (library->name == nullptr) {                                                  \
    loaded.error = std::string("The CUPS library has no ") + #name + ".";          \
    return loaded;                                                                 \
  }
  VESK_CUPS_FUNCTIONS(VESK_CUPS_RESOLVE)
#undef VESK_CUPS_RESOLVE
  loaded.library = std::move(library);
  return loaded;
}

}  // namespace

const CupsLibrary* cups_library(std::string& error) {
  static const Loaded loaded = load();
  if (!loaded.library) error = loaded.error;
  return loaded.library.get();
}

}  // namespace vesk::printing
