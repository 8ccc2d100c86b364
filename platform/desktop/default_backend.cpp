#include <cstdio>
#include <memory>

#include "platform/desktop/backend_internal.h"
#include "platform/desktop/headless/headless_backend.h"

#if VESK_WITH_GTK
#if __has_include("platform/desktop/gtk/gtk_backend.h")
#include "platform/desktop/gtk/gtk_backend.h"
#else
namespace vesk::desktop {
// Forward declaration until gtk/gtk_backend.h exists: the GTK backend, or null when no display
// can be opened.
std::unique_ptr<Backend> make_gtk_backend();
}  // namespace vesk::desktop
#endif
#endif

namespace vesk::desktop::detail {

std::unique_ptr<Backend> make_default_backend() {
#if VESK_WITH_GTK
  if (auto gtk = make_gtk_backend()) return gtk;
#endif
  std::fputs("vesk: no display can be opened; windows are kept in memory only\n", stderr);
  return std::make_unique<HeadlessBackend>();
}

}  // namespace vesk::desktop::detail
