#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/desktop/backend_internal.h"
#include "platform/desktop/backend_request.h"
#include "platform/desktop/headless/headless_backend.h"
#include "platform/desktop/no_display_backend.h"

#if VESK_WITH_GTK
#include "platform/desktop/gtk/gtk_backend.h"
#endif
#if VESK_WITH_WEB
#include "platform/desktop/web/web_backend.h"
#endif

namespace vesk::desktop {

namespace {

// Set once, before the backend it describes is published (see backend()), and never cleared.
std::atomic<bool> default_is_headless{false};

// A display of the window system, or null with the reason in `why_not`.
std::unique_ptr<Backend> open_display(std::string& why_not) {
#if VESK_WITH_GTK
  return make_gtk_backend(&why_not);
#elif VESK_WITH_WEB
  // In a page its windows are the page's; under node there is nothing to show them on.
  if (in_web_page()) return make_web_backend();
  why_not = "no web page shows this program";
  return nullptr;
#else
  why_not = "this library was built without a window system";
  return nullptr;
#endif
}

std::unique_ptr<Backend> headless_by_choice() {
  default_is_headless.store(true, std::memory_order_relaxed);
  return std::make_unique<HeadlessBackend>();
}

}  // namespace

bool headless_without_input() {
  return detail::installed_backend() != nullptr &&
         default_is_headless.load(std::memory_order_relaxed);
}

std::unique_ptr<Backend> detail::make_default_backend() {
  const char* value = std::getenv(kBackendVariable);
  const BackendRequest request = parse_backend_request(value);
  if (request == BackendRequest::unknown && *value == '\0') {
    std::fprintf(stderr,
                 "vesk: %s is set but empty, not \"headless\" or \"desktop\"; it is ignored\n",
                 kBackendVariable);
  } else if (request == BackendRequest::unknown) {
    std::fprintf(stderr, "vesk: %s=%s is not \"headless\" or \"desktop\"; it is ignored\n",
                 kBackendVariable, value);
  }
  if (request == BackendRequest::headless) return headless_by_choice();
  std::string why_not;
  if (auto display = open_display(why_not)) return display;
  // Asked for a display: windows are refused rather than kept out of sight.
  if (request == BackendRequest::desktop) return std::make_unique<NoDisplayBackend>(why_not);
  std::fputs("vesk: no display can be opened; windows are kept in memory only\n", stderr);
  return headless_by_choice();
}

}  // namespace vesk::desktop
