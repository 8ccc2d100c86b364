/*
 * Picks the backend: GTK when it is built in and yields one, otherwise a headless one after a
 * notice on stderr, so the result is never null.
 */
#include <cstdio>
#include <memory>

#include "platform/desktop/backend_internal.h"
#include "platform/desktop/headless/headless_backend.h"

#if VESK_WITH_GTK
#include "platform/desktop/gtk/gtk_backend.h"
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
