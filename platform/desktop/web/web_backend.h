#pragma once

#include <memory>

#include "platform/desktop/backend.h"

namespace vesk::desktop {

// Whether the program runs in a web page (a document on the browser's main thread), where the
// page's backend can show its windows; false under node.
bool in_web_page();

// The backend of a web page: each window a canvas in a frame of the page, the browser's main
// thread as the toolkit thread (web_library.js holds its side).
std::unique_ptr<Backend> make_web_backend();

}  // namespace vesk::desktop
